#include "app/services/scan/pass_lookup.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>
#include <map>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

// Query answers by value, and the values asked.
struct FakeQuery {
    std::map<QString, std::vector<PassHit>> answers;
    bool fails = false;
    QStringList asked;

    PassHitQuery query()
    {
        return [this](QString value) -> QCoro::Task<std::vector<PassHit>> {
            asked.append(value);
            if (fails) {
                throw std::runtime_error("query failed");
            }
            auto answer = answers[value];
            co_return answer;
        };
    }
};

PassHit hit(const char* id, Map data)
{
    return {QString::fromLatin1(id), std::move(data)};
}

} // namespace

TEST(PassLookup, CleansThePayloadAndAsksByRedemptionAloneForNonDigitsAndZero)
{
    FakeQuery nfc;
    FakeQuery redemption;
    redemption.answers["abc"] = {hit("p1", {})};
    auto found =
        runTask(resolvePassByPayload(QString::fromUtf16(u"  abc\u0000\u0000 "), nfc.query(), redemption.query()));
    ASSERT_TRUE(found.hit);
    EXPECT_EQ(found.hit->id, "p1");
    EXPECT_TRUE(nfc.asked.isEmpty());

    runTask(resolvePassByPayload("0", nfc.query(), redemption.query()));
    EXPECT_TRUE(nfc.asked.isEmpty());

    const auto none = runTask(resolvePassByPayload(QString::fromUtf16(u"\u0000  "), nfc.query(), redemption.query()));
    EXPECT_FALSE(none.hit);
    EXPECT_EQ(redemption.asked, QStringList({"abc", "0"}));
}

TEST(PassLookup, DigitsAskBothAndTheRedemptionAnswerWins)
{
    FakeQuery nfc;
    FakeQuery redemption;
    redemption.answers["0123"] = {hit("by-redemption", {})};
    nfc.answers["0123"] = {hit("by-nfc", Map{{"redemptionValue", "r"}})};
    nfc.fails = true; // ignored once the redemption query found the pass
    const auto found = runTask(resolvePassByPayload("0123", nfc.query(), redemption.query()));
    ASSERT_TRUE(found.hit);
    EXPECT_EQ(found.hit->id, "by-redemption");
    EXPECT_EQ(nfc.asked, QStringList({"0123"}));
}

TEST(PassLookup, NfcBranchResolvesThroughTheSharedRedemptionValueOrRefusesAmbiguity)
{
    FakeQuery nfc;
    FakeQuery redemption;
    nfc.answers["77"] = {hit("a", Map{{"redemptionValue", "R"}}), hit("b", Map{{"redemptionValue", "R"}})};
    redemption.answers["R"] = {hit("preferred", {})};
    auto found = runTask(resolvePassByPayload("77", nfc.query(), redemption.query()));
    ASSERT_TRUE(found.hit);
    EXPECT_EQ(found.hit->id, "preferred");

    nfc.answers["78"] = {hit("a", Map{{"redemptionValue", "R1"}}), hit("b", Map{{"redemptionValue", "R2"}})};
    found = runTask(resolvePassByPayload("78", nfc.query(), redemption.query()));
    EXPECT_FALSE(found.hit);
    EXPECT_TRUE(found.ambiguous);

    nfc.answers["79"] = {hit("a", Map{{"redemptionValue", "R"}}), hit("b", Map{})};
    EXPECT_TRUE(runTask(resolvePassByPayload("79", nfc.query(), redemption.query())).ambiguous);

    nfc.answers["80"] = {hit("old", Map{{"created", 5}}), hit("text", Map{{"created", "99"}}),
                         hit("new", Map{{"created", 10.7}})};
    found = runTask(resolvePassByPayload("80", nfc.query(), redemption.query()));
    ASSERT_TRUE(found.hit);
    EXPECT_EQ(found.hit->id, "new");
}

TEST(PassLookup, FailuresAreRaised)
{
    FakeQuery nfc;
    FakeQuery redemption;
    nfc.fails = true;
    EXPECT_THROW(runTask(resolvePassByPayload("55", nfc.query(), redemption.query())), std::runtime_error);
    redemption.fails = true;
    EXPECT_THROW(runTask(resolvePassByPayload("abc", nfc.query(), redemption.query())), std::runtime_error);
    nfc.fails = false;
    EXPECT_THROW(runTask(resolvePassByPayload("55", nfc.query(), redemption.query())), std::runtime_error)
        << "a failed redemption query with no NFC hit is not a miss";
    nfc.answers["55"] = {hit("card", Map{})};
    EXPECT_EQ(runTask(resolvePassByPayload("55", nfc.query(), redemption.query())).hit->id, "card");
}
