/*
 * Compares the reward tiers of a design with the outcome of a tap. Each call of `of` parses the
 * tiers anew through tiersOf and puts them to two independent tests, one for what this stamp
 * unlocked and one for what is still unclaimed.
 */
#include "app/models/loyalty_tap_summary.h"

#include "app/models/loyalty_values.h"

#include <algorithm>

namespace merovin {

using firestore::Map;
using firestore::Value;
using loyalty_values::textForm;
using loyalty_values::truncatedNumber;

std::vector<StampRewardTier> LoyaltyTapSummary::tiersOf(const Map* design)
{
    std::vector<StampRewardTier> tiers;
    const Value* list = design ? design->find("rewardTiers") : nullptr;
    if (!list || !list->isArray()) {
        return tiers;
    }
    for (const Value& element : list->asArray()) {
        if (!element.isMap()) {
            continue;
        }
        const Map& tier = element.asMap();
        const auto threshold = truncatedNumber(tier.find("threshold"));
        // A threshold stored as the text "5" is dropped too, since truncatedNumber takes numbers
        // only.
        if (!threshold) {
            continue;
        }
        std::optional<QString> description = textForm(tier.find("rewardDescription"));
        // Only a description without a text form falls back; an empty text stays and hides
        // badgeText.
        if (!description) {
            description = textForm(tier.find("badgeText"));
        }
        tiers.push_back({*threshold, description.value_or(QString())});
    }
    return tiers;
}

LoyaltyTapSummary LoyaltyTapSummary::of(const LoyaltyTapResult& result, const Map* design)
{
    LoyaltyTapSummary summary;
    for (const StampRewardTier& tier : tiersOf(design)) {
        // With tiers at 5 and 10, 10 collected and 5 claimed, a stamp unlocks the tier at 10 and
        // toRedeem is 1.
        if (result.status == LoyaltyTapStatus::stamped && tier.threshold == result.collected) {
            summary.unlocked.push_back(tier);
        }
        // Counted whatever the status, so a tap during the cooldown still reports waiting rewards.
        if (tier.threshold <= result.collected &&
            std::ranges::find(result.claimedTiers, tier.threshold) == result.claimedTiers.end()) {
            ++summary.toRedeem;
        }
    }
    return summary;
}

} // namespace merovin
