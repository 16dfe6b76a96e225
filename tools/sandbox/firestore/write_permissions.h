#pragma once

#include "platform/json/document_value.h"

#include <string>
#include <vector>

namespace merovin::sandbox {

// The permissions, any one of which lets a team member write a document of `collection` (the first
// segment of its path). `before` / `after` nullptr: the write creates / deletes the document.
std::vector<std::string> writePermissions(const std::string& collection, const firestore::Map* before,
                                          const firestore::Map* after);
// Those of a change to a document of `collection` (a write below one of its documents).
std::vector<std::string> updatePermissions(const std::string& collection);

} // namespace merovin::sandbox
