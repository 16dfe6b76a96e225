#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <vector>

namespace merovin {

// The outcome of a stamp or claim request: the counters after it and an updated copy of the pass.
// countersKnown is false when the request was applied but its answer could not be read: the counters
// are then the pass's own and the caller reloads the pass.
struct StampApplyResult {
    int collected = 0;
    int stampCount = 0;
    bool complete = false;
    firestore::Map pass;
    std::vector<int> claimedTiers;
    bool countersKnown = true;
};

} // namespace merovin
