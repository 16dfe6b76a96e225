#pragma once

#include "platform/json/json_fwd.h"

#include <QByteArray>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace merovin {

// Deepest nesting of arrays and objects parseJson accepts; deeper input never reaches a recursive parser.
inline constexpr int kMaxJsonDepth = 128;

// The deepest nesting of arrays and objects in a JSON text, counted in one pass without recursion and
// without parsing; brackets inside strings do not count. Counting stops just past `limit`.
int jsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

// Parses a wire body. Malformed or empty input, or input nested deeper than kMaxJsonDepth, gives nullopt
// instead of an exception.
std::optional<Json> parseJson(const QByteArray& bytes);
std::optional<Json> parseJson(std::string_view text);

// Compact UTF-8 serialisation. Invalid UTF-8 in strings is replaced rather than thrown on.
QByteArray toBytes(const Json& value);
std::string toText(const Json& value);

// Typed reads of one member of an object. A missing member, a non-object or a value of another type gives
// nullopt: an integer read never accepts 30.0 or 30.5, a string read never accepts a number.
std::optional<std::string> jsonString(const Json& object, std::string_view key);
std::optional<bool> jsonBool(const Json& object, std::string_view key);
// Integers only (signed, or unsigned within int64 range).
std::optional<std::int64_t> jsonInt(const Json& object, std::string_view key);
// Any number: integers widen to double.
std::optional<double> jsonNumber(const Json& object, std::string_view key);
// The member when it is an object / an array, else nullptr. The pointer lives as long as `object`.
const Json* jsonObject(const Json& object, std::string_view key);
const Json* jsonArray(const Json& object, std::string_view key);

// The same reads with a fallback.
std::string jsonString(const Json& object, std::string_view key, std::string fallback);
bool jsonBool(const Json& object, std::string_view key, bool fallback);
std::int64_t jsonInt(const Json& object, std::string_view key, std::int64_t fallback);
double jsonNumber(const Json& object, std::string_view key, double fallback);

} // namespace merovin
