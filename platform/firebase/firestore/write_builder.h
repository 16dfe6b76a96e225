#pragma once

#include "platform/firebase/firestore/write.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace merovin::firestore {

struct SetOptions {
    bool merge = false;
    // Merge only these paths (implies merge).
    std::optional<std::vector<FieldPath>> mergeFields;
};

// The writes of the client's set / update / delete. Sentinels in the data become field transforms
// (the delete sentinel a masked path without a value). Throws std::invalid_argument for data the
// service would refuse: a delete sentinel outside a merge or update, a sentinel inside an array.
Write makeSetWrite(std::string name, const Map& data, const SetOptions& options = {});
// Updates fail when the document does not exist (precondition exists = true).
Write makeUpdateWrite(std::string name, const std::vector<std::pair<FieldPath, Value>>& updates);
// The same with dotted-path keys ("address.city").
Write makeUpdateWrite(std::string name, const Map& dottedUpdates);
Write makeDeleteWrite(std::string name);

} // namespace merovin::firestore
