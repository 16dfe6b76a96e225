#pragma once

#include "platform/json/document_value.h"
#include "platform/json/json_fwd.h"

namespace merovin::sandbox {

// A document value as the search index keeps attributes: plain JSON, timestamps as RFC 3339 text, bytes
// as base64, references as their name, geo points as {"lat","lng"}.
Json toPlainJson(const firestore::Value& value);
Json toPlainJson(const firestore::Map& fields);

} // namespace merovin::sandbox
