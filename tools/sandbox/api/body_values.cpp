/*
 * Converts between JSON bodies and document values, and reads single document fields leniently.
 * valueOf and documentJson recurse through arrays and maps in opposite directions, with
 * wholeNumberOf guarding the integer range on the way in. The field readers answer an empty text
 * or list instead of failing, so a caller can compare the result without testing for presence
 * first.
 */
#include "tools/sandbox/api/body_values.h"

#include "platform/json/json.h"
#include "tools/sandbox/firestore/document_service_error.h"

#include <limits>

namespace merovin::sandbox {

using firestore::Map;
using firestore::Value;

std::optional<int64_t> wholeNumberOf(const Json& json)
{
    // Tested first because is_number_integer is also true for unsigned numbers, and reading a
    // large one as int64_t would change its value. 9223372036854775807 still fits;
    // 9223372036854775808 gives nullopt.
    if (json.is_number_unsigned()) {
        const auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int64_t>(value);
    }
    if (json.is_number_integer()) {
        return json.get<int64_t>();
    }
    return std::nullopt;
}

Value valueOf(const Json& json)
{
    if (json.is_boolean()) {
        return json.get<bool>();
    }
    // Must come before is_number, which matches integers too and would store them as doubles: 5
    // becomes an integer, 5.0 a double.
    if (json.is_number_integer()) {
        const auto whole = wholeNumberOf(json);
        if (!whole) {
            throw DocumentServiceError::invalidArgument("A whole number is outside the 64-bit range.");
        }
        return *whole;
    }
    if (json.is_number()) {
        return json.get<double>();
    }
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_array()) {
        firestore::Array list;
        for (const Json& element : json) {
            list.push_back(valueOf(element));
        }
        return list;
    }
    if (json.is_object()) {
        Map map;
        for (const auto& [key, element] : json.items()) {
            map.set(key, valueOf(element));
        }
        return map;
    }
    return Value();
}

Json documentJson(const Value& value)
{
    if (value.isString()) {
        return value.asString();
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
    if (value.isArray()) {
        Json list = Json::array();
        for (const Value& entry : value.asArray()) {
            list.push_back(documentJson(entry));
        }
        return list;
    }
    if (value.isMap()) {
        Json object = Json::object();
        for (const auto& [key, entry] : value.asMap()) {
            object[key] = documentJson(entry);
        }
        return object;
    }
    return nullptr;
}

std::string fieldText(const firestore::Map& fields, std::string_view key)
{
    const firestore::Value* value = fields.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

Json fieldTexts(const firestore::Map& fields, std::string_view key)
{
    Json list = Json::array();
    // A missing field and one that is not an array both leave the list empty. A field holding "a",
    // 1, "b" gives "a", "b".
    if (const firestore::Value* value = fields.find(key); value && value->isArray()) {
        for (const firestore::Value& entry : value->asArray()) {
            if (entry.isString()) {
                list.push_back(entry.asString());
            }
        }
    }
    return list;
}

} // namespace merovin::sandbox
