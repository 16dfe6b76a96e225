#include "tools/sandbox/search/plain_json.h"

#include <QByteArray>
#include <cmath>

namespace merovin::sandbox {

using firestore::Value;

Json toPlainJson(const firestore::Map& fields)
{
    Json object = Json::object();
    for (const auto& entry : fields) {
        object[entry.key] = toPlainJson(entry.value);
    }
    return object;
}

Json toPlainJson(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
    case Value::Type::Sentinel:
        return nullptr;
    case Value::Type::Boolean:
        return value.asBool();
    case Value::Type::Integer:
        return value.asInteger();
    case Value::Type::Double:
        return std::isfinite(value.asDouble()) ? Json(value.asDouble()) : Json(nullptr);
    case Value::Type::Timestamp:
        return value.asTimestamp().toRfc3339();
    case Value::Type::String:
        return value.asString();
    case Value::Type::Bytes:
        return QByteArray::fromStdString(value.asBytes().data).toBase64().toStdString();
    case Value::Type::Reference:
        return value.asReference().name;
    case Value::Type::GeoPoint:
        return {{"lat", value.asGeoPoint().latitude}, {"lng", value.asGeoPoint().longitude}};
    case Value::Type::Array: {
        Json array = Json::array();
        for (const Value& element : value.asArray()) {
            array.push_back(toPlainJson(element));
        }
        return array;
    }
    case Value::Type::Map:
        return toPlainJson(value.asMap());
    }
    return nullptr;
}

} // namespace merovin::sandbox
