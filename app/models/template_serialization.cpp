/*
 * Converts template records between document values and JSON. On the way out plainMap and
 * plainJson call each other, so nesting of maps and lists is followed to the bottom, and a value
 * without a JSON form ends the conversion with an exception. On the way back the text is parsed,
 * must be an object, and is turned into values recursively. The two directions are not exact
 * inverses: a timestamp leaves as milliseconds and returns as an integer.
 */
#include "app/models/template_serialization.h"

#include "platform/json/json.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

Json plainJson(const Value& value, bool insideList);

Json plainMap(const Map& map)
{
    Json object = Json::object();
    for (const auto& entry : map) {
        // Entering a map resets the flag, so a timestamp in a map converts even when that map sits
        // inside a nested list.
        object[entry.key] = plainJson(entry.value, false);
    }
    return object;
}

Json plainJson(const Value& value, bool insideList)
{
    if (value.isNull()) {
        return nullptr;
    }
    if (value.isBoolean()) {
        return value.asBool();
    }
    if (value.isInteger()) {
        return value.asInteger();
    }
    if (value.isDouble()) {
        return value.asDouble();
    }
    if (value.isString()) {
        return value.asString();
    }
    if (value.isTimestamp()) {
        // The flag is set for the elements of a list within a list: [ts] converts, [[ts]] throws.
        if (insideList) {
            throw TemplateEncodingError("a timestamp inside a nested list cannot be stored");
        }
        return value.asTimestamp().toMillis();
    }
    if (value.isMap()) {
        return plainMap(value.asMap());
    }
    if (value.isArray()) {
        Json array = Json::array();
        for (const Value& element : value.asArray()) {
            // Maps and timestamps of a list are converted; a list inside a list stays as it is.
            array.push_back(plainJson(element, insideList || element.isArray()));
        }
        return array;
    }
    throw TemplateEncodingError(std::string("a ") + Value::typeName(value.type()) + " value cannot be stored as JSON");
}

} // namespace

Json templateRecordToJson(const TemplateRecord& record)
{
    return plainMap(record);
}

Value documentValueFromJson(const Json& json)
{
    if (json.is_boolean()) {
        return json.get<bool>();
    }
    if (json.is_number_integer()) {
        return json.get<int64_t>();
    }
    if (json.is_number_float()) {
        return json.get<double>();
    }
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_array()) {
        firestore::Array array;
        for (const Json& element : json) {
            array.push_back(documentValueFromJson(element));
        }
        return array;
    }
    if (json.is_object()) {
        Map map;
        for (const auto& [key, element] : json.items()) {
            map.set(key, documentValueFromJson(element));
        }
        return map;
    }
    // JSON null ends up here and becomes a null value.
    return nullptr;
}

std::optional<TemplateRecord> templateRecordFromJsonText(const QString& text)
{
    // The temporary string lives until the end of this statement, so the view stays valid while
    // parseJson reads it.
    const auto json = parseJson(std::string_view(text.toStdString()));
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    return documentValueFromJson(*json).asMap();
}

} // namespace merovin
