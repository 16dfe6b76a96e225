/*
 * Reads loosely typed document values into plain C++ types, with an empty optional or nullptr in
 * place of an error. The readers accept a null pointer, so the result of a find() can be passed
 * straight in. integerOrText builds on truncatedNumber, and textForm on numberText, which keeps
 * each number rule in one place.
 */
#include "app/models/loyalty_values.h"

#include <cmath>
#include <limits>

namespace merovin::loyalty_values {

using firestore::Map;
using firestore::Value;

const Map* mapAt(const Map* map, const char* key)
{
    const Value* value = map ? map->find(key) : nullptr;
    return value && value->isMap() ? &value->asMap() : nullptr;
}

std::optional<int> truncatedNumber(const Value* value)
{
    if (!value || !value->isNumber()) {
        return std::nullopt;
    }
    const double number = std::trunc(value->asNumber());
    // NaN has to go before the clamp: it fails both comparisons there and would reach the cast.
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    // Clamped before the cast, because casting an out-of-range double to int is undefined; 3e9
    // becomes 2147483647.
    return static_cast<int>(number < low ? low : (number > high ? high : number));
}

std::optional<int> integerOrText(const Value* value)
{
    if (const std::optional<int> number = truncatedNumber(value)) {
        return number;
    }
    if (value && value->isString()) {
        bool ok = false;
        // toInt takes whole numbers only: " 12 " gives 12, "12.5" gives none.
        const int parsed = QString::fromStdString(value->asString()).trimmed().toInt(&ok);
        if (ok) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<QString> textForm(const Value* value)
{
    if (!value) {
        return std::nullopt;
    }
    switch (value->type()) {
    case Value::Type::string:
        return QString::fromStdString(value->asString());
    case Value::Type::integer:
        return QString::number(value->asInteger());
    case Value::Type::double_:
        return numberText(value->asDouble());
    case Value::Type::boolean:
        return value->asBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

QString numberText(double value)
{
    // 15 significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
    return QString::number(value, 'g', 15);
}

} // namespace merovin::loyalty_values
