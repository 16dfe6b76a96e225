/*
 * Checks the functions that build the stamp, balance and tier claim requests and those that read
 * the answers. Bodies are compared as text or as key lists, so the order of keys counts as well as
 * the values. The answer readers take the stored pass as a second input: they fall back on it
 * where the answer says too little, and put new counters into a copy of it.
 */
#include "app/models/template_serialization.h"

#include "app/services/loyalty/stamp_requests.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::stamp_requests;
using firestore::Map;

namespace {

Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

// Works as an order check because Json hands its keys back in the order in which they were added.
std::vector<std::string> keysOf(const Json& body)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace

TEST(StampRequests, BodiesKeepTheirKeyOrderAndSendPassValuesOnlyWhenHeld)
{
    const Map full = m(R"({"id": "p1", "templateId": "t1", "redemptionValue": "R", "isValid": false,
        "serialNumber": "S1", "templateFields": {"balance": 4}, "customFields": {"a": "b"}, "deviceCount": 2,
        "stampCollectionBanner": "banner.png", "ignored": 1})");
    // The pass also holds a key named "ignored", which must not appear: the body takes chosen keys
    // and does not copy the whole pass. The user id is sent twice, at the top level and inside the
    // operation.
    const Json stamp = stampBody(full, "add", 3, false, "desk", QStringLiteral("loc"), "owner");
    EXPECT_EQ(keysOf(stamp),
              (std::vector<std::string>{"deviceId", "locationId", "templateId", "id", "redemptionValue", "isValid",
                                        "serialNumber", "stampOperation", "userId", "templateFields", "customFields",
                                        "deviceCount", "stampCollectionBanner"}));
    EXPECT_EQ(toText(stamp["stampOperation"]), R"({"operation":"add","count":3,"isTotal":false,"userId":"owner"})");
    EXPECT_EQ(stamp["isValid"], false);

    // Gaps are treated differently by key. A null redemptionValue is dropped, a missing templateId
    // is sent as null, isValid becomes true and serialNumber takes the pass id. An empty device id
    // or location leaves its key out.
    const Map bare = m(R"({"id": "p2", "redemptionValue": null})");
    const Json minimal = stampBody(bare, "set", 0, true, "", QString(), "owner");
    EXPECT_EQ(toText(minimal), R"({"templateId":null,"id":"p2","isValid":true,"serialNumber":"p2",)"
                               R"("stampOperation":{"operation":"set","count":0,"isTotal":true,"userId":"owner"},)"
                               R"("userId":"owner"})");

    // A pass without templateFields is sent with a balance of "0", as text, while the amount stays
    // a number.
    EXPECT_EQ(toText(balanceBody(bare, "subtract", 2.5, "desk", "owner")),
              R"({"deviceId":"desk","templateId":null,"id":"p2","isValid":true,"serialNumber":"p2","userId":"owner",)"
              R"("templateFields":{"balance":"0"},"balanceOperation":{"operation":"subtract","amount":2.5,)"
              R"("isTotal":false}})");
    // The body carries the balance as held before the operation: adding 3 to "12" still sends
    // "12", next to the other template fields.
    const Map textBalance = m(R"({"id": "p3", "templateFields": {"balance": "12", "tier": "gold"}})");
    EXPECT_EQ(toText(balanceBody(textBalance, "add", 3, "", "o")["templateFields"]),
              R"({"balance":"12","tier":"gold"})");

    // Although this pass has template and custom fields, a claim sends neither; the tier is named
    // by its threshold inside stampOperation.
    EXPECT_EQ(toText(claimTierBody(full, 6, "desk", "owner")),
              R"({"deviceId":"desk","templateId":"t1","id":"p1","redemptionValue":"R","isValid":false,)"
              R"("serialNumber":"S1","userId":"owner",)"
              R"("stampOperation":{"operation":"claimTier","threshold":6,"userId":"owner"}})");
}

TEST(StampRequests, AnUnreadablePointsAnswerIsComputedFromTheStoredBalance)
{
    struct Case {
        double amount;
        const char* operation;
        const char* answer;
        double expected;
    };
    const Map pass = m(R"({"templateFields": {"balance": "12"}})");
    // The stored balance is 12. Taking 20 would give -8 and is held at 0, adding 3.5 gives 15.5,
    // and setting -2 gives 0. A balance of "x" in the answer is no number, so 12 + 5 = 17 is
    // computed, whereas a readable 40 or 41.5 wins over the computed value, with or without the
    // "pass" wrapper.
    const std::vector<Case> cases = {
        {20, "subtract", "garbled", 0},
        {3.5, "add", "", 15.5},
        {-2, "set", "[]", 0},
        {5, "add", R"({"pass": {"templateFields": {"balance": "x"}}})", 17},
        {5, "add", R"({"pass": {"templateFields": {"balance": "40"}}})", 40},
        {5, "add", R"({"templateFields": {"balance": 41.5}})", 41.5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(balanceResultOf(c.answer, pass, c.amount, QString::fromLatin1(c.operation)), c.expected) << c.answer;
    }
}

TEST(StampRequests, StampAnswersUpdateACopyOfThePass)
{
    const Map design = m(R"({"stampCount": 10})");
    const Map pass = m(R"({"id": "p", "collectedStamps": 4})");

    // The total comes as 10.0 and must end up as the integer 10 both in the result and in the
    // pass; with a capacity of 10 that makes the card complete.
    const auto collection =
        stampResultOf(R"({"stampCollection": {"totalCollected": 10.0}, "stampCollectionBanner": "b"})", pass, &design);
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->collected, 10);
    EXPECT_TRUE(collection->complete);
    EXPECT_EQ(collection->pass.find("collectedStamps")->asInteger(), 10);
    EXPECT_EQ(collection->pass.find("stampCollectionBanner")->asString(), "b");
    // The pass given in keeps its 4, since only the result's copy is changed.
    EXPECT_EQ(pass.find("collectedStamps")->asInteger(), 4);

    // An empty object is still a readable answer. Without a design the capacity is taken as 5, and
    // a card with no count gets an explicit 0.
    const auto nothing = stampResultOf("{}", m(R"({"id": "p"})"), nullptr);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->collected, 0);
    EXPECT_EQ(nothing->stampCount, 5);
    EXPECT_EQ(nothing->pass.find("collectedStamps")->asInteger(), 0);

    // A capacity of 0 does not make a card complete, even though 7 is more than 0.
    const Map noCapacity = m(R"({"stampCount": 0})");
    EXPECT_FALSE(stampResultOf(R"({"collectedStamps": 7})", pass, &noCapacity)->complete);
    EXPECT_FALSE(stampResultOf("not json", pass, &design));
    // A total given as text is refused as a whole; the reader does not fall back on the card's 4.
    EXPECT_FALSE(stampResultOf(R"({"stampCollection": {"totalCollected": "5"}})", pass, &design));

    // Whole numbers are kept as tiers, 6.0 among them, and the text entry is skipped. The claim
    // reports the answer's total of 6 but leaves the count in the pass at 4, unlike a stamp
    // answer.
    const auto claim =
        claimResultOf(R"({"stampCollection": {"totalCollected": 6, "claimedTiers": [3, 6.0, "x"]}})", pass, &design);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->claimedTiers, (std::vector<int>{3, 6}));
    EXPECT_EQ(claim->collected, 6);
    EXPECT_EQ(claim->pass.find("collectedStamps")->asInteger(), 4);
    const auto plainClaim = claimResultOf("{}", pass, &design);
    EXPECT_TRUE(plainClaim->claimedTiers.empty());
    EXPECT_EQ(plainClaim->pass, pass);
}

// A stamp answer keeps the card's claimed tiers, so a reward already handed out is not offered again.
TEST(StampRequests, StampAnswersKeepTheCardsClaimedTiers)
{
    const Map design = m(R"({"stampCount": 10})");
    const Map card =
        m(R"({"id": "p", "collectedStamps": 7, "stampCollection": {"totalCollected": 7, "claimedTiers": [5]}})");

    const auto listed =
        stampResultOf(R"({"stampCollection": {"totalCollected": 8, "claimedTiers": [5]}})", card, &design);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->claimedTiers, (std::vector<int>{5}));

    // The answer's stampCollection has no claimedTiers, so the card's own list must survive both
    // in the result and in the map written into the pass. Replacing that map whole would lose the
    // 5.
    const auto unlisted = stampResultOf(R"({"stampCollection": {"totalCollected": 8}})", card, &design);
    ASSERT_TRUE(unlisted);
    EXPECT_EQ(unlisted->claimedTiers, (std::vector<int>{5}));
    EXPECT_TRUE(unlisted->pass.find("stampCollection")->asMap().contains("claimedTiers"));

    // The same holds when the answer has only a flat count, and when there is no readable answer
    // and the result is built from the card alone.
    const auto counted = stampResultOf(R"({"collectedStamps": 8})", card, &design);
    EXPECT_EQ(counted->claimedTiers, (std::vector<int>{5}));
    EXPECT_EQ(unreadResultOf(card, &design).claimedTiers, (std::vector<int>{5}));
}
