/*
 * Builds the loyalty tap panel for a range of tap results and compares its text lines with the
 * English ones. The card design is parsed once from JSON and shared; only the result differs
 * between cases. The lines are gathered from the panel's text widgets, so both wording and order
 * are checked.
 */
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations.h"
#include "app/models/template_serialization.h"
#include "app/widgets/scan_result/loyalty_tap_panel.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

namespace {

// The JSON must be an object at the top level, since the converted value is read as a map.
Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

QStringList linesOf(const QWidget& panel)
{
    QStringList lines;
    // Searches nested children too, so a line is found however deep the layout puts it.
    for (const MerovinText* text : panel.findChildren<MerovinText*>()) {
        lines << text->text();
    }
    return lines;
}

LoyaltyTapResult tapResult(LoyaltyTapStatus status, int collected, int capacity, bool complete)
{
    LoyaltyTapResult result;
    result.status = status;
    result.collected = collected;
    result.capacity = capacity;
    result.complete = complete;
    return result;
}

} // namespace

TEST(LoyaltyTapPanel, ShowsWhatTheTapDidToTheCard)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    // The second tier has no rewardDescription, so its badgeText, "Lunch", is what the panel
    // names.
    const Map design = m(R"({"useStampCollection": true, "stampCount": 10, "rewardTiers": [
        {"threshold": 5, "badgeText": "C", "rewardDescription": "Free coffee"},
        {"threshold": 10, "badgeText": "Lunch"}]})");
    struct Case {
        LoyaltyTapResult result;
        QStringList lines;
        bool dots;
    };
    // The unlocked line names the tier reached by this very tap: 5 stamps give the coffee, 10 the
    // lunch. The redeem line counts all tiers reached, so 10 stamps give 2. A card that was
    // already complete unlocks nothing new but keeps its count.
    const std::vector<Case> cases = {
        {tapResult(LoyaltyTapStatus::stamped, 5, 10, false),
         {"Stamp added", "5 of 10 stamps", "Reward unlocked: Free coffee", "1 reward to redeem"},
         true},
        {tapResult(LoyaltyTapStatus::stamped, 10, 10, true),
         {"Stamp card completed", "10 of 10 stamps", "Reward unlocked: Lunch", "2 rewards to redeem"},
         true},
        {tapResult(LoyaltyTapStatus::alreadyComplete, 10, 10, true),
         {"Stamp card completed", "10 of 10 stamps", "2 rewards to redeem"},
         true},
        {tapResult(LoyaltyTapStatus::failed, 0, 0, false),
         {"Could not update stamps. Check your connection and try again."},
         false},
    };
    for (const Case& c : cases) {
        const LoyaltyTapPanel panel(c.result, design, *texts);
        EXPECT_EQ(linesOf(panel), c.lines) << c.lines.join(" | ").toStdString();
        EXPECT_EQ(panel.findChild<StampDots*>() != nullptr, c.dots);
    }
    LoyaltyTapResult claimed = tapResult(LoyaltyTapStatus::stamped, 6, 10, false);
    // Claimed tiers are listed by threshold. At 6 stamps only the tier at 5 is reached and it is
    // claimed, so neither reward line appears.
    claimed.claimedTiers = {5};
    EXPECT_EQ(linesOf(LoyaltyTapPanel(claimed, design, *texts)), QStringList({"Stamp added", "6 of 10 stamps"}));
    // A tap during the cooldown gets no panel at all.
    EXPECT_FALSE(LoyaltyTapPanel::showsFor(tapResult(LoyaltyTapStatus::cooldown, 0, 0, false)));
}
