#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <optional>

namespace merovin {

// Which loyalty counters a pass design shows.
struct LoyaltyCounters {
    bool points = false;
    bool stamps = false;
    bool operator==(const LoyaltyCounters&) const = default;
};

// Stamps when the design collects stamps; points for a stamp design only when its header, top row or rows
// bind the "balance" field, and always for any other design (none included).
LoyaltyCounters loyaltyCountersOf(const std::optional<firestore::Map>& design);

} // namespace merovin
