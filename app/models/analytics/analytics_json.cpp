/*
 * Reads members of analytics JSON leniently: a missing member or one of the wrong type gives an
 * empty value, zero, false or none instead of an exception. The accessors share one lookup, which
 * also accepts a parent that is not an object, so calls can be chained on the result of map. Whole
 * numbers pass through one conversion that drops fractions.
 */
#include "app/models/analytics/analytics_json.h"

#include "platform/json/json.h"

#include <cmath>

namespace merovin::analytics_json {

namespace {

// Unlike a missing key, a JSON null is returned as a value, so each accessor must reject it by its
// own type check.
const Json* member(const Json& object, const char* key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Rounds toward zero: 2.9 gives 2 and -2.7 gives -2. A text gives none, even if it holds digits.
std::optional<qint64> truncated(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Infinity and NaN have no integer value and casting them is undefined, so they read as 0,
        // which counts as present.
        return std::isfinite(number) ? std::optional<qint64>(static_cast<qint64>(std::trunc(number))) : 0;
    }
    return std::nullopt;
}

} // namespace

Json map(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    return value && value->is_object() ? *value : Json::object();
}

QList<Json> maps(const Json& object, const char* key)
{
    QList<Json> result;
    const Json* value = member(object, key);
    if (!value || !value->is_array()) {
        return result;
    }
    for (const Json& element : *value) {
        // Empty objects are dropped along with non-objects, so positions in the result may differ
        // from those in the array.
        if (element.is_object() && !element.empty()) {
            result.append(element);
        }
    }
    return result;
}

qint64 integer(const Json& object, const char* key)
{
    return optionalInteger(object, key).value_or(0);
}

std::optional<qint64> optionalInteger(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    return value ? truncated(*value) : std::nullopt;
}

std::optional<QString> text(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    // An empty text counts as none, so a returned text has at least one character.
    if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<double> number(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    return value && value->is_number() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

bool flag(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    return value && value->is_boolean() && value->get<bool>();
}

QString anyText(const Json& object, const char* key)
{
    const Json* value = member(object, key);
    if (!value || value->is_null()) {
        return {};
    }
    // Strings are taken directly, since writing them out as JSON would add quotes and escapes.
    if (value->is_string()) {
        return QString::fromStdString(value->get<std::string>());
    }
    return QString::fromStdString(toText(*value));
}

QList<QList<int>> grid(const Json& object, const char* key)
{
    QList<QList<int>> rows;
    const Json* value = member(object, key);
    if (!value || !value->is_array()) {
        return rows;
    }
    for (const Json& element : *value) {
        QList<int> row;
        if (element.is_array()) {
            for (const Json& cell : element) {
                // A cell that is not a number becomes 0 instead of being skipped, which keeps the
                // later cells in their columns.
                row.append(static_cast<int>(truncated(cell).value_or(0)));
            }
        }
        // A row that is not an array is added empty to keep the row positions: [[1, 2.9, "x"],
        // null] gives [[1, 2, 0], []].
        rows.append(row);
    }
    return rows;
}

} // namespace merovin::analytics_json
