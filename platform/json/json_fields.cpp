/*
 * Reads typed members out of a Json object without throwing on unexpected shapes. The readers
 * share one lookup helper, check the stored type and treat a missing key, a wrong type and a
 * non-object alike. The overloads with a fallback wrap the optional ones, while the object and
 * array readers return pointers into the caller's value instead of copies.
 */
#include "platform/json/json.h"

#include <limits>

namespace merovin {

namespace {

// The pointer leads into object itself, so it holds only while that value lives and is not
// modified.
const Json* member(const Json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

std::optional<std::string> jsonString(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::optional<bool> jsonBool(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    if (value == nullptr || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::int64_t> jsonInt(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // Unsigned comes first because is_number_integer() is true for unsigned values too, and the
    // parser stores non-negative integers as unsigned. 9223372036854775807 passes;
    // 9223372036854775808 gives nullopt instead of wrapping to a negative number.
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    // Floating-point values end here, even whole ones such as 3.0.
    return std::nullopt;
}

std::optional<double> jsonNumber(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    // Integers are accepted as well; beyond 2^53 the double may be rounded.
    return value->get<double>();
}

const Json* jsonObject(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    return value != nullptr && value->is_object() ? value : nullptr;
}

const Json* jsonArray(const Json& object, std::string_view key)
{
    const Json* value = member(object, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

// The fallback also replaces a member that is present with another type, such as null.
std::string jsonString(const Json& object, std::string_view key, std::string fallback)
{
    return jsonString(object, key).value_or(std::move(fallback));
}

bool jsonBool(const Json& object, std::string_view key, bool fallback)
{
    return jsonBool(object, key).value_or(fallback);
}

std::int64_t jsonInt(const Json& object, std::string_view key, std::int64_t fallback)
{
    return jsonInt(object, key).value_or(fallback);
}

double jsonNumber(const Json& object, std::string_view key, double fallback)
{
    return jsonNumber(object, key).value_or(fallback);
}

} // namespace merovin
