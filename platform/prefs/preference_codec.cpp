#include "platform/prefs/preference_codec.h"

#include "platform/json/json.h"

#include <cmath>
#include <limits>

namespace merovin {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

Json encodeValue(const PreferenceValue& value)
{
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                return utf8(v);
            } else if constexpr (std::is_same_v<T, QStringList>) {
                auto array = Json::array();
                for (const QString& item : v) {
                    array.push_back(utf8(item));
                }
                return array;
            } else {
                return v;
            }
        },
        value);
}

std::optional<PreferenceValue> decodeValue(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        return PreferenceValue(json.get<bool>());
    case Json::value_t::number_integer:
        return PreferenceValue(static_cast<qint64>(json.get<std::int64_t>()));
    case Json::value_t::number_unsigned: {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return PreferenceValue(static_cast<qint64>(number));
    }
    case Json::value_t::number_float:
        return PreferenceValue(json.get<double>());
    case Json::value_t::string:
        return PreferenceValue(fromUtf8(json.get<std::string>()));
    case Json::value_t::array: {
        QStringList list;
        for (const auto& item : json) {
            if (!item.is_string()) {
                return std::nullopt;
            }
            list.append(fromUtf8(item.get<std::string>()));
        }
        return PreferenceValue(list);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

Json encodePreferences(const QMap<QString, PreferenceValue>& values)
{
    auto document = Json::object();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (const double* real = std::get_if<double>(&it.value()); real && !std::isfinite(*real)) {
            throw PreferencesError("preference " + utf8(it.key()) + " is not a finite number");
        }
        document[utf8(it.key())] = encodeValue(it.value());
    }
    return document;
}

QMap<QString, PreferenceValue> decodePreferences(const Json& document, QStringList* skippedKeys)
{
    if (!document.is_object()) {
        throw PreferencesError("preferences file does not hold an object");
    }
    QMap<QString, PreferenceValue> values;
    for (const auto& [key, json] : document.items()) {
        if (auto value = decodeValue(json)) {
            values.insert(fromUtf8(key), std::move(*value));
        } else if (skippedKeys) {
            skippedKeys->append(fromUtf8(key));
        }
    }
    return values;
}

} // namespace merovin
