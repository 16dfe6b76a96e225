#pragma once

#include "platform/json/document_value.h"
#include "platform/json/json_fwd.h"

#include <cstdint>
#include <optional>

namespace merovin::sandbox {

// A whole JSON number that fits int64, else nullopt (JSON numbers above int64 parse as unsigned).
std::optional<int64_t> wholeNumberOf(const Json& json);

// The document value of a request body value: whole numbers stay integers, other numbers are doubles,
// objects maps. Throws DocumentServiceError for a number no document value holds.
firestore::Value valueOf(const Json& json);

// The JSON of a document value: texts, flags, numbers, arrays and maps; anything else is null.
Json documentJson(const firestore::Value& value);

} // namespace merovin::sandbox
