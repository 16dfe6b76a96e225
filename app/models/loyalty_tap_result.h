#pragma once

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

enum class LoyaltyTapStatus { notApplicable, cooldown, stamped, alreadyComplete, failed };

// The outcome of a stamp made on a reader tap; a validation result carries it after the stamp.
struct LoyaltyTapResult {
    LoyaltyTapStatus status = LoyaltyTapStatus::notApplicable;
    int collected = 0;
    int capacity = 0;
    bool complete = false;
    std::vector<int> claimedTiers;
    std::optional<firestore::Map> updatedPass;
    std::optional<QString> error;

    bool operator==(const LoyaltyTapResult&) const = default;
};

} // namespace merovin
