/*
 * Checks the loyalty rules on small JSON documents: m() turns each literal into a map, the tests
 * pass designs, passes and template records by pointer, and the results are compared as plain
 * values. The same stored number turns up as a number, as text and as unreadable text, so the
 * cases fix how each form is read. Several calls pass a null pointer to fix the result for an
 * absent document.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_stamp_rule.h"
#include "app/models/template_serialization.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::loyalty_figures;
using firestore::Map;

namespace {

// The top level of the literal has to be a JSON object because the result is read with asMap(). It
// returns by value, so callers keep the map in a named variable before taking its address for the
// functions under test.
Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

// The tiers are listed from high to low, one threshold equals stampCount, one badge is empty and
// one threshold is not a number, so a single design covers sorting and both kinds of omission.
const Map kTieredDesign = m(R"({"useStampCollection": true, "stampCount": 10, "rewardTiers": [
    {"threshold": 10, "badgeText": "F", "rewardDescription": "Free lunch"},
    {"threshold": 6, "badgeText": "", "rewardDescription": "Dessert"},
    {"threshold": 3, "badgeText": "C", "rewardDescription": "Coffee"},
    {"threshold": "x", "badgeText": "?"}]})");

} // namespace

TEST(LoyaltyFigures, CountersFollowTheDesignAndTheBalanceBinding)
{
    struct Case {
        const char* design;
        const char* pass;
        LoyaltyFigures expected;
    };
    // Without stamps, a balance on the pass is enough to show points, even when it is 0. With
    // useStampCollection, the pass's balance of 5 alone does not show them: the design has to bind
    // "balance" in its rows, its header or a similar place, and a topRow holding only "name" does
    // not count.
    const std::vector<Case> cases = {
        {R"({})", R"({})", {.points = false, .stamps = false}},
        {R"({})", R"({"templateFields": {"balance": 0}})", {.points = true, .stamps = false}},
        {R"({"useStampCollection": true})", R"({"templateFields": {"balance": 5}})", {.points = false, .stamps = true}},
        {R"({"useStampCollection": true, "rows": [[{"id": "balance"}]]})", R"({})", {.points = true, .stamps = true}},
        {R"({"useStampCollection": true, "header": {"fieldValue": "balance"}})",
         R"({})",
         {.points = true, .stamps = true}},
        {R"({"useStampCollection": true, "topRow": [{"id": "name"}]})", R"({})", {.points = false, .stamps = true}},
    };
    for (const Case& c : cases) {
        const Map design = m(c.design);
        const Map pass = m(c.pass);
        EXPECT_EQ(scanLoyaltyFigures(&pass, &design), c.expected) << c.design << " " << c.pass;
    }
    const Map stampDesign = m(R"({"useStampCollection": true})");
    EXPECT_FALSE(scanLoyaltyActions(false, nullptr, &stampDesign).any());
}

TEST(LoyaltyFigures, AnArrivalsLimitBlocksTheMemberPassActions)
{
    const Map loyalty = m(R"({"type": "loyalty"})");
    const Map generic = m(R"({"type": "generic"})");
    const Map design = m(R"({"useStampCollection": true})");
    // An empty text, a dash and "0" all mean that there is no limit, so the stamp action stays
    // available; the "10" further down removes every action.
    for (const char* limit : {"", "-", "0"}) {
        // The raw literal stops inside the value and the ordinary string closes it, giving "-" as
        // the stored text for the second limit. The temporary string lives until the full
        // expression ends, so c_str() stays valid while m() parses it.
        const Map pass = m((std::string(R"({"customFields": {"membershipMaxArrivals": ")") + limit + "\"}}").c_str());
        EXPECT_TRUE(memberPassLoyaltyActions(&pass, &design, &loyalty).stamps) << limit;
    }
    const Map limited = m(R"({"customFields": {"membershipMaxArrivals": "10"}})");
    EXPECT_FALSE(memberPassLoyaltyActions(&limited, &design, &loyalty).any());
    EXPECT_FALSE(memberPassLoyaltyActions(&limited, &design, &generic).any());
}

TEST(LoyaltyFigures, DetailRowsReadTheCollectionBeforeTheDesign)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const Map design = m(R"({"useStampCollection": true, "stampCount": 10, "rows": [[{"id": "balance"}]]})");
    // The pass and design disagree with the collection on both numbers: 2 against 4 collected and
    // 10 against 12 in total. The expected "4 / 12" therefore shows that both halves come from
    // stampCollection.
    const Map pass = m(R"({"collectedStamps": 2, "stampCollection": {"totalCollected": 4, "totalStamps": 12}})");
    const std::vector<DetailRow> rows = loyaltyDetailRows(*texts, &pass, &design);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].find("value")->asString(), "4 / 12");
    EXPECT_EQ(rows[0].find("fieldKey")->asString(), "loyaltyStamps");
    // The design binds the balance but the pass has none, so the points row is still produced and
    // reads "0".
    EXPECT_EQ(rows[1].find("value")->asString(), "0");
    EXPECT_TRUE(isLoyaltyDetailKey(QStringLiteral("loyaltyPoints")));
    EXPECT_TRUE(loyaltyDetailRows(*texts, &pass, nullptr).empty());
}

TEST(LoyaltyFigures, IntermediateTiersLeaveOutTheFullCardAndUnreadableThresholds)
{
    const std::vector<IntermediateRewardTier> tiers = intermediateRewardTiers(&kTieredDesign);
    // Thresholds 3 and 6 come back in ascending order. The tier at 10 equals stampCount and is
    // left out, "x" cannot be read, and the empty badge text does not disqualify the tier at 6.
    ASSERT_EQ(tiers.size(), 2u);
    EXPECT_EQ(tiers[0], (IntermediateRewardTier{"C", "Coffee", 3}));
    EXPECT_EQ(tiers[1], (IntermediateRewardTier{"", "Dessert", 6}));
    // The list is empty here even though threshold 5 lies below the stampCount of 10.
    const Map single = m(R"({"stampCount": 10, "rewardTiers": [{"threshold": 5}, {"threshold": "y"}]})");
    EXPECT_TRUE(intermediateRewardTiers(&single).empty());

    const Map claimed = m(R"({"stampCollection": {"claimedTiers": [3, 6.0, "x"]}})");
    EXPECT_EQ(claimedTiersOf(&claimed), (std::set<int>{3, 6}));
    // A null design gives 5 here, whereas LoyaltyStampRule::capacityOf gives 0 for null, so the
    // two functions are not interchangeable.
    EXPECT_EQ(stampCapacityOf(nullptr), 5);
}

TEST(LoyaltyFigures, PointsAmountsNeverTakeTheBalanceBelowZero)
{
    const Map text = m(R"({"templateFields": {"balance": "abc"}})");
    EXPECT_EQ(pointsBalanceOf(&text), 0);
    const Map thirty = m(R"({"templateFields": {"balance": "30"}})");
    EXPECT_EQ(pointsBalanceOf(&thirty), 30);
    struct Case {
        double amount;
        double balance;
        const char* operation;
        double expected;
    };
    // Subtracting is capped at the balance, so 50 from 30 sends 30, and a negative amount to add
    // becomes 0. Setting to 0 goes through unchanged.
    for (const Case& c : std::vector<Case>{{50, 30, "subtract", 30},
                                           {500, 120, "subtract", 120},
                                           {-4, 9, "add", 0},
                                           {12.5, 3, "add", 12.5},
                                           {0, 7, "set", 0}}) {
        EXPECT_EQ(pointsAmountToSend(c.amount, c.balance, QString::fromLatin1(c.operation)), c.expected)
            << c.amount << " " << c.operation;
    }
    // The balance changes from the text "12" to the number 15.5, while its neighbour "tier" has to
    // survive the update.
    const Map updated = passWithBalance(m(R"({"templateFields": {"tier": "gold", "balance": "12"}})"), 15.5);
    EXPECT_EQ(updated.find("templateFields")->asMap().find("balance")->asDouble(), 15.5);
    EXPECT_EQ(updated.find("templateFields")->asMap().find("tier")->asString(), "gold");
}

TEST(LoyaltyStampRule, ATemplateValueWinsEvenWhenItFallsToTheDefault)
{
    struct Case {
        const char* templateRecord;
        const char* design;
        LoyaltyStampRule expected;
    };
    using std::chrono::seconds;
    // A key present in the template record hides the design's value even when it is unusable: "0"
    // stamps gives the default 1, not the design's 3, and a cooldown of -1 gives 8 seconds, not
    // 30. Fractions are cut, so 2.7 becomes 2. Without the loyalty type or useStampCollection the
    // result equals a default-constructed rule.
    const std::vector<Case> cases = {
        {R"({"type": "loyalty", "stampsPerTap": "0"})",
         R"({"useStampCollection": true, "stampsPerTap": 3})",
         {true, 1, seconds(8)}},
        {R"({"type": "loyalty"})",
         R"({"useStampCollection": true, "stampsPerTap": 3, "stampCooldownSeconds": "20"})",
         {true, 3, seconds(20)}},
        {R"({"type": "loyalty", "stampsPerTap": 2.7, "stampCooldownSeconds": -1})",
         R"({"useStampCollection": true, "stampCooldownSeconds": 30})",
         {true, 2, seconds(8)}},
        {R"({"type": "loyalty"})", R"({"stampsPerTap": 3})", {}},
        {R"({"type": "generic"})", R"({"useStampCollection": true})", {}},
    };
    for (const Case& c : cases) {
        const Map templateRecord = m(c.templateRecord);
        const Map design = m(c.design);
        EXPECT_EQ(LoyaltyStampRule::forTemplate(&templateRecord, &design), c.expected) << c.templateRecord;
    }
    const Map textCount = m(R"({"stampCount": "12"})");
    EXPECT_EQ(LoyaltyStampRule::capacityOf(&textCount), 12);
    EXPECT_EQ(LoyaltyStampRule::capacityOf(nullptr), 0);
}
