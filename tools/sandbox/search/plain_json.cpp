/*
 * Converts stored document values to JSON by recursion, with maps and arrays converting their
 * members through the same pair of functions. Distinct types can end up alike, such as a timestamp
 * and a text, so the result suits searching and display but not restoring a document.
 */
#include "tools/sandbox/search/plain_json.h"

#include "platform/json/json.h"

#include <QByteArray>
#include <cmath>

namespace merovin::sandbox {

using firestore::Value;

Json toPlainJson(const firestore::Map& fields)
{
    // Starting from an object makes an empty map {} rather than null.
    Json object = Json::object();
    for (const auto& entry : fields) {
        object[entry.key] = toPlainJson(entry.value);
    }
    return object;
}

Json toPlainJson(const Value& value)
{
    switch (value.type()) {
    case Value::Type::null:
    case Value::Type::sentinel:
        return nullptr;
    case Value::Type::boolean:
        return value.asBool();
    case Value::Type::integer:
        return value.asInteger();
    case Value::Type::double_:
        // JSON has no number for NaN or the infinities, so they become null.
        return std::isfinite(value.asDouble()) ? Json(value.asDouble()) : Json(nullptr);
    case Value::Type::timestamp:
        return value.asTimestamp().toRfc3339();
    case Value::Type::string:
        return value.asString();
    case Value::Type::bytes:
        return QByteArray::fromStdString(value.asBytes().data).toBase64().toStdString();
    case Value::Type::reference:
        return value.asReference().name;
    case Value::Type::geoPoint:
        return {{"lat", value.asGeoPoint().latitude}, {"lng", value.asGeoPoint().longitude}};
    case Value::Type::array: {
        Json array = Json::array();
        for (const Value& element : value.asArray()) {
            array.push_back(toPlainJson(element));
        }
        return array;
    }
    case Value::Type::map:
        return toPlainJson(value.asMap());
    }
    // Reached only by a type value outside the cases above.
    return nullptr;
}

} // namespace merovin::sandbox
