#pragma once

#include "platform/firebase/firestore/write.h"
#include "tools/sandbox/firestore/document_store.h"

#include <optional>

namespace merovin::sandbox {

struct AppliedWrite {
    std::optional<firestore::Map> fields;  // nullopt: the document is deleted
    firestore::Array transformResults;     // one per transform of the write
};

// Applies one write to the current state of its document at commitTime: checks the precondition
// (throws FirestoreError NOT_FOUND / ALREADY_EXISTS / FAILED_PRECONDITION), then the fields (whole
// replacement, or the update mask's paths), then the transforms in order.
AppliedWrite applyWrite(const firestore::Write& write, const std::optional<StoredDocument>& current,
                        const firestore::Timestamp& commitTime);

// The value a transform leaves at its field, given what is there now (nullptr: nothing).
firestore::Value applyTransform(const firestore::FieldTransform& transform, const firestore::Value* current,
                                const firestore::Timestamp& commitTime);

} // namespace merovin::sandbox
