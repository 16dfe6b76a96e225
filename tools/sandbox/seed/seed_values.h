#pragma once

#include "platform/json/document_value.h"
#include "platform/json/json.h"

#include <string>

namespace merovin::sandbox {

// A seed file's plain JSON as a document value: integers stay integers, other numbers are doubles, and
// one-key objects {"$timestamp": RFC 3339}, {"$timestampMs": ms}, {"$double": n}, {"$bytes": base64},
// {"$ref": full document name}, {"$geo": [lat, lng]} give the other types. Throws std::invalid_argument.
firestore::Value seedValue(const Json& json);
firestore::Map seedFields(const Json& object);

} // namespace merovin::sandbox
