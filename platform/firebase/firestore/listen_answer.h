#pragma once

#include "platform/firebase/documents/document.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace merovin::firestore {

// A change to targets: its kind, the targets it names (none: every target), the cause of a removal (code 0:
// none), the token to resume them from and, for a global noChange, the point the stream is consistent at.
struct ListenTargetChange {
    enum class Kind { noChange, add, remove, current, reset };

    Kind kind = Kind::noChange;
    std::vector<int> targetIds;
    int causeCode = 0;
    std::string causeMessage;
    std::string resumeToken;
    std::optional<Timestamp> readTime;
};

// A document that now matches `targetIds` and no longer matches `removedTargetIds`.
struct ListenDocumentChange {
    Document document;
    std::vector<int> targetIds;
    std::vector<int> removedTargetIds;
};

// A document deleted, or gone out of targets, by full name.
struct ListenDocumentGone {
    std::string document;
    std::vector<int> removedTargetIds;
};

// How many documents the server has in a target.
struct ListenExistenceFilter {
    int targetId = 0;
    int count = 0;
};

// An answer that could not be read, with the reason.
struct ListenUnreadable {
    std::string error;
};

// One answer of the Listen call, decoded; monostate: an answer of no known type.
using ListenAnswer = std::variant<std::monostate, ListenTargetChange, ListenDocumentChange, ListenDocumentGone,
                                  ListenExistenceFilter, ListenUnreadable>;

} // namespace merovin::firestore
