#pragma once

#include "platform/firebase/firestore/write.h"

#include <optional>

namespace merovin::firestore {

// Why a precondition fails for a document that exists or not, with its update time.
enum class PreconditionFailure {
    missing,           // it must exist (or have an update time) but does not
    exists,            // it must not exist but does
    updateTimeDiffers, // it exists at another update time
};

// The reason the precondition fails, or nullopt when it holds.
std::optional<PreconditionFailure> preconditionFailure(const Precondition& precondition, bool exists,
                                                       const std::optional<Timestamp>& updateTime);

// Whether a write's precondition holds for the document as it is (nullopt: it does not exist).
bool preconditionHolds(const Precondition& precondition, const std::optional<Document>& current);

struct WriteOutcome {
    std::optional<Map> fields; // nullopt: the document is deleted
    Array transformResults;    // one per transform, in order
};

// The document's fields after the write: the update (whole, or the masked paths), then each transform
// (server time = requestTime; increments keep integers as integers and saturate; array union appends
// missing elements; array remove drops every equal element). The precondition is not checked here.
WriteOutcome applyWrite(const std::optional<Map>& current, const Write& write, Timestamp requestTime);

} // namespace merovin::firestore
