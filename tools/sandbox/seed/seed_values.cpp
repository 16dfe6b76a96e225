/*
 * Converts seed JSON into document values by recursion: seedValue handles one value and calls
 * seedFields for a plain object, which calls seedValue for each member. One-key objects whose key
 * starts with "$" are taken by special() before they can be read as maps. Errors gather their path
 * on the way out: the innermost failure is a plain std::invalid_argument, and each enclosing array
 * or object rethrows it with its own key or index in front.
 */
#include "tools/sandbox/seed/seed_values.h"

#include "platform/json/json.h"

#include <QByteArray>
#include <limits>
#include <stdexcept>

namespace merovin::sandbox {

using firestore::Value;

namespace {

// Returns nothing for an ordinary object, which the caller then converts as a map; a marker it
// cannot convert throws instead.
std::optional<Value> special(const Json& object, const SeedClock& clock)
{
    // The size is tested first because an empty object has no first key to look at. {"$ref": "x",
    // "note": 1} has two keys and so stays a plain map.
    if (object.size() != 1 || object.begin().key().rfind('$', 0) != 0) {
        return std::nullopt;
    }
    const std::string& key = object.begin().key();
    const Json& operand = object.begin().value();
    if (key == "$timestamp" && operand.is_string()) {
        const auto timestamp = firestore::Timestamp::parseRfc3339(operand.get<std::string>());
        if (!timestamp) {
            throw std::invalid_argument("bad $timestamp " + operand.get<std::string>());
        }
        return Value(*timestamp);
    }
    if ((key == "$when" || key == "$whenMs" || key == "$whenText") && operand.is_string()) {
        const qint64 ms = resolveSeedWhen(parseSeedWhen(operand.get<std::string>()), clock);
        if (key == "$whenMs") {
            return Value(static_cast<std::int64_t>(ms));
        }
        if (key == "$whenText") {
            return Value(seedLocalText(ms, clock.zone));
        }
        return Value(firestore::Timestamp::fromMillis(ms));
    }
    if (key == "$timestampMs" && operand.is_number_integer()) {
        return Value(firestore::Timestamp::fromMillis(operand.get<std::int64_t>()));
    }
    if (key == "$double" && operand.is_number()) {
        return Value(operand.get<double>());
    }
    if (key == "$bytes" && operand.is_string()) {
        return Value(firestore::Bytes{
            QByteArray::fromBase64(QByteArray::fromStdString(operand.get<std::string>())).toStdString()});
    }
    if (key == "$ref" && operand.is_string()) {
        return Value(firestore::Reference{operand.get<std::string>()});
    }
    if (key == "$geo" && operand.is_array() && operand.size() == 2 && operand[0].is_number() &&
        operand[1].is_number()) {
        return Value(firestore::GeoPoint{operand[0].get<double>(), operand[1].get<double>()});
    }
    // Also reached by a known key with the wrong operand type, such as {"$double": "1"}, so a map
    // whose single key starts with "$" cannot be written in a seed.
    throw std::invalid_argument("unknown seed value " + key);
}

// Rethrows the error in flight for a value inside `outer` (a key, or "[i]" for an element), its path
// starting there.
[[noreturn]] void rethrowInside(const std::string& outer)
{
    // The bare throw needs an exception being handled, so this may be called only from inside a
    // catch block; elsewhere it would end the program.
    try {
        throw;
    } catch (const SeedFieldError& error) {
        // An index joins its parent without a dot: "[2]" inside "tags" gives "tags[2]", while
        // "validUntil" inside "customFields" gives "customFields.validUntil".
        const bool element = error.field().rfind('[', 0) == 0;
        throw SeedFieldError(outer + (element ? "" : ".") + error.field(), error.reason());
    } catch (const std::invalid_argument& error) {
        throw SeedFieldError(outer, error.what());
    }
}

} // namespace

// The base class is initialized before the members, so the message is built while both strings
// still hold their text, and only then are they moved.
SeedFieldError::SeedFieldError(std::string field, std::string reason)
    : std::invalid_argument("field " + field + ": " + reason), field_(std::move(field)), reason_(std::move(reason))
{
}

firestore::Map seedFields(const Json& object, const SeedClock& clock)
{
    if (!object.is_object()) {
        throw std::invalid_argument("a document must be an object");
    }
    firestore::Map fields;
    for (const auto& [key, value] : object.items()) {
        try {
            fields.set(key, seedValue(value, clock));
        } catch (const std::invalid_argument&) {
            rethrowInside(key);
        }
    }
    return fields;
}

Value seedValue(const Json& json, const SeedClock& clock)
{
    switch (json.type()) {
    case Json::value_t::null:
        return Value();
    case Json::value_t::boolean:
        return Value(json.get<bool>());
    case Json::value_t::number_integer:
        return Value(json.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        // The parser stores non-negative integers as unsigned, while document integers are signed
        // 64-bit: 9223372036854775807 is accepted and 9223372036854775808 refused.
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw std::invalid_argument("integer out of range");
        }
        return Value(static_cast<std::int64_t>(json.get<std::uint64_t>()));
    case Json::value_t::number_float:
        return Value(json.get<double>());
    case Json::value_t::string:
        return Value(json.get<std::string>());
    case Json::value_t::array: {
        firestore::Array array;
        for (const Json& element : json) {
            // Taken before the push, so the array's size is the position of the element being
            // converted.
            const std::string index = "[" + std::to_string(array.size()) + "]";
            try {
                array.push_back(seedValue(element, clock));
            } catch (const std::invalid_argument&) {
                rethrowInside(index);
            }
        }
        return Value(std::move(array));
    }
    case Json::value_t::object:
        if (auto value = special(json, clock)) {
            return *value;
        }
        return Value(seedFields(json, clock));
    default:
        throw std::invalid_argument("unsupported seed value");
    }
}

} // namespace merovin::sandbox
