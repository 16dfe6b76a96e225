#pragma once

#include "platform/firebase/firestore/write.h"
#include "platform/firebase/firestore/write_apply.h"
#include "tools/sandbox/firestore/document_store.h"

#include <optional>

namespace merovin::sandbox {

// The fields a write leaves (nullopt: the document is deleted) and one result per transform.
using AppliedWrite = firestore::WriteOutcome;

// Applies one write to the current state of its document at commitTime, as the service does: checks the
// precondition (throws DocumentServiceError NOT_FOUND / ALREADY_EXISTS / FAILED_PRECONDITION) and refuses
// sentinel field values and increments by a non-number (INVALID_ARGUMENT), then applies the write with
// firestore::applyWrite. Array union and remove answer a null transform result, as the service does.
AppliedWrite applyWrite(const firestore::Write& write, const std::optional<StoredDocument>& current,
                        const firestore::Timestamp& commitTime);

} // namespace merovin::sandbox
