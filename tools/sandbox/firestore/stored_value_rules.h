#pragma once

#include "platform/firebase/firestore/resource_path.h"
#include "platform/json/document_value.h"

#include <optional>
#include <string>

namespace merovin::sandbox {

// Why the service refuses to store these document fields: an empty field name, an array directly inside
// an array, a value nested deeper than firestore::kMaxValueDepth, or a reference that is not a document of
// `database`. nullopt when they may be stored.
std::optional<std::string> refusedFieldsProblem(const firestore::Map& fields, const firestore::DatabaseId& database);

} // namespace merovin::sandbox
