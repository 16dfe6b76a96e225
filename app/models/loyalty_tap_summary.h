#pragma once

#include "app/models/loyalty_tap_result.h"

#include <QString>
#include <vector>

namespace merovin {

// One reward tier of a stamp card.
struct StampRewardTier {
    int threshold = 0;
    QString description;
    bool operator==(const StampRewardTier&) const = default;
};

// What a tap stamp unlocked, and how many reached rewards wait to be redeemed.
struct LoyaltyTapSummary {
    std::vector<StampRewardTier> unlocked;
    int toRedeem = 0;

    // Every tier of the design with a numeric threshold, in list order; the description is rewardDescription,
    // else badgeText, else empty.
    static std::vector<StampRewardTier> tiersOf(const firestore::Map* design);
    static LoyaltyTapSummary of(const LoyaltyTapResult& result, const firestore::Map* design);
};

} // namespace merovin
