#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <optional>

namespace merovin {

enum class LoyaltyTapStatus { notApplicable, cooldown, stamped, failed };

// The outcome of a stamp made on a reader tap; a validation result carries it after the stamp.
struct LoyaltyTapResult {
    LoyaltyTapStatus status = LoyaltyTapStatus::notApplicable;
    int collected = 0;
    int capacity = 0;
    std::optional<firestore::Map> updatedPass;
};

} // namespace merovin
