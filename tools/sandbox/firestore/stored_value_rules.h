#pragma once

#include "platform/firebase/documents/resource_path.h"
#include "platform/json/document_value.h"

#include <optional>
#include <string>

namespace merovin::sandbox {

// Why the service refuses to store these document fields: an empty field name, an array directly inside
// an array, a value nested deeper than firestore::kMaxValueDepth, a timestamp outside years 1 to 9999, a
// geo point off the globe, or a reference that is not a document of `database`. nullopt when they may be
// stored.
std::optional<std::string> refusedFieldsProblem(const firestore::Map& fields, const firestore::DatabaseId& database);

// The same rules for a write that names no database: a reference must be a document of the database its
// own name gives. Every write the store takes is held to these.
std::optional<std::string> refusedFieldsProblem(const firestore::Map& fields);

} // namespace merovin::sandbox
