#pragma once

#include "platform/json/document_value.h"
#include "platform/json/json_fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace merovin::sandbox {

// A whole JSON number that fits int64, else nullopt (JSON numbers above int64 parse as unsigned).
std::optional<int64_t> wholeNumberOf(const Json& json);

// The document value of a request body value: whole numbers stay integers, other numbers are doubles,
// objects maps. Throws DocumentServiceError for a number no document value holds.
firestore::Value valueOf(const Json& json);

// The JSON of a document value: texts, flags, numbers, arrays and maps; anything else is null.
Json documentJson(const firestore::Value& value);

// A document field's text, or "" when it is missing or not a text.
std::string fieldText(const firestore::Map& fields, std::string_view key);
// The texts of a document field's list (its other entries left out), as a JSON array.
Json fieldTexts(const firestore::Map& fields, std::string_view key);

} // namespace merovin::sandbox
