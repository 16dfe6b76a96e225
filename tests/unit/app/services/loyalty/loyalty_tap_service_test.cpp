/*
 * Runs stampOnTap against a fake clock and a recording request, and checks which taps reach that
 * request and which status comes back. A test gives pass, design and template as JSON text; the
 * fixture's tap helper turns them into maps, runs the task to its end and returns the result. The
 * cooldown lives in static state of the service, so the fixture resets it around each test.
 */
#include "app/models/template_serialization.h"
#include "app/services/loyalty/loyalty_tap_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace merovin;
using firestore::Map;

namespace {

// The text has to hold a JSON object, because the parsed value is read as a map.
Map m(const char* json)
{
    return documentValueFromJson(Json::parse(json)).asMap();
}

// A stamp request that records its calls and answers the count after them, or fails when told to.
struct FakeStamps {
    int calls = 0;
    int lastCount = 0;
    std::string lastId;
    bool fail = false;
    bool unreadable = false;

    // The returned callable captures this object's address, so the recorder must outlive the task
    // that runs it.
    LoyaltyTapService::ApplyStamp request()
    {
        return [this](Map pass, Map, std::optional<Map>, QString, int count, bool,
                      std::optional<QString>) -> QCoro::Task<StampApplyResult> {
            // Counted before the failure check, so a request that fails still shows up in the
            // number of calls.
            ++calls;
            lastCount = count;
            const firestore::Value* id = pass.find("id");
            lastId = id && id->isString() ? id->asString() : std::string();
            if (fail) {
                throw std::runtime_error("Stamp update failed: 500 - down");
            }
            StampApplyResult result;
            // The new count is derived from the pass that was sent: 4 held stamps and a count of 1
            // answer 5.
            result.collected = LoyaltyTapService::currentStampsOf(pass) + count;
            result.stampCount = 10;
            result.pass = pass;
            result.countersKnown = !unreadable;
            co_return result;
        };
    }
};

class LoyaltyTapServiceTest : public ::testing::Test {
protected:
    void SetUp() override { LoyaltyTapService::resetForTesting(); }
    void TearDown() override { LoyaltyTapService::resetForTesting(); }

    // Pass id and location are the same in each call, so repeated taps within a test are taps of
    // one card and share its cooldown.
    LoyaltyTapResult tap(const char* pass, const char* design = R"({"useStampCollection": true, "stampCount": 10})",
                         const char* templateRecord = R"({"type": "loyalty"})")
    {
        return test::runTask(LoyaltyTapService::stampOnTap(stamps_.request(), QStringLiteral("loc"), m(pass),
                                                           QStringLiteral("pass-1"), m(design), m(templateRecord)));
    }

    // Declared before the override that refers to it, so the clock is destroyed after the override
    // has been undone.
    FakeClock clock_;
    ScopedClockOverride clockOverride_{clock_};
    FakeStamps stamps_;
};

} // namespace

TEST_F(LoyaltyTapServiceTest, ASecondTapWithinTheCooldownSendsNothing)
{
    EXPECT_EQ(tap(R"({"collectedStamps": 4})").status, LoyaltyTapStatus::stamped);
    clock_.advance(5000);
    EXPECT_EQ(tap(R"({"collectedStamps": 5})").status, LoyaltyTapStatus::cooldown);
    // The clock now stands at 7999 ms after the stamp, and one more millisecond ends the cooldown
    // at 8000. The refused tap at 5000 did not start the wait anew.
    clock_.advance(2999);
    EXPECT_EQ(tap(R"({"collectedStamps": 5})").status, LoyaltyTapStatus::cooldown);
    clock_.advance(1);
    // The count is held as text here and still read as a number, so 5 plus 1 gives 6.
    const LoyaltyTapResult again = tap(R"({"collectedStamps": "5"})");
    EXPECT_EQ(again.status, LoyaltyTapStatus::stamped);
    EXPECT_EQ(again.collected, 6);
    EXPECT_EQ(stamps_.calls, 2);
}

TEST_F(LoyaltyTapServiceTest, AFailedRequestLeavesNoCooldownAndKeepsTheCardsCount)
{
    stamps_.fail = true;
    const LoyaltyTapResult failed = tap(R"({"collectedStamps": 4})");
    EXPECT_EQ(failed.status, LoyaltyTapStatus::failed);
    // With no answer to read, the count comes from the card that was passed in and the capacity
    // from the design.
    EXPECT_EQ(failed.collected, 4);
    EXPECT_EQ(failed.capacity, 10);
    EXPECT_EQ(failed.error, QStringLiteral("Stamp update failed: 500 - down"));
    stamps_.fail = false;
    // The clock has not moved since the failed tap, so this stamp can only pass if the failure
    // started no cooldown.
    EXPECT_EQ(tap(R"({"collectedStamps": 4})").status, LoyaltyTapStatus::stamped);
    EXPECT_EQ(stamps_.calls, 2);
}

TEST_F(LoyaltyTapServiceTest, AnAppliedStampWithAnUnreadableAnswerStillStartsTheCooldown)
{
    stamps_.unreadable = true;
    const LoyaltyTapResult stamped = tap(R"({"collectedStamps": 4})");
    EXPECT_EQ(stamped.status, LoyaltyTapStatus::stamped);
    // The fake answers a stamp count of 10, but with countersKnown false none of its numbers are
    // handed on, and no updated pass either.
    EXPECT_EQ(stamped.capacity, 0);
    EXPECT_FALSE(stamped.updatedPass);
    clock_.advance(1000);
    EXPECT_EQ(tap(R"({"collectedStamps": 4})").status, LoyaltyTapStatus::cooldown);
    EXPECT_EQ(stamps_.calls, 1);
}

TEST_F(LoyaltyTapServiceTest, WhatIsSentDependsOnTheCardAndItsTemplate)
{
    const LoyaltyTapResult full = tap(R"({"collectedStamps": 10})");
    EXPECT_EQ(full.status, LoyaltyTapStatus::alreadyComplete);
    EXPECT_EQ(full.collected, 10);
    EXPECT_TRUE(full.complete);
    EXPECT_EQ(stamps_.calls, 0);

    // A design without stampCount sets no limit at this point, so even a card with 40 stamps is
    // sent.
    EXPECT_EQ(tap(R"({"collectedStamps": 40})", R"({"useStampCollection": true})").status, LoyaltyTapStatus::stamped);
    // The card was stamped a moment ago, yet the answer is notApplicable and not cooldown: whether
    // stamps apply at all is decided first.
    EXPECT_EQ(tap(R"({"collectedStamps": 1})", R"({"stampCount": 10})").status, LoyaltyTapStatus::notApplicable);
    EXPECT_EQ(tap(R"({"collectedStamps": 1})", R"({"useStampCollection": true})", R"({"type": "generic"})").status,
              LoyaltyTapStatus::notApplicable);
    EXPECT_EQ(stamps_.calls, 1);

    // Clears the cooldown that the card with 40 stamps started; without it the next tap would send
    // nothing and lastCount would stay at 1.
    LoyaltyTapService::resetForTesting();
    tap(R"({"collectedStamps": 1})", R"({"useStampCollection": true, "stampCount": 10})",
        R"({"type": "loyalty", "stampsPerTap": 2})");
    EXPECT_EQ(stamps_.lastCount, 2);

    const LoyaltyTapResult missing =
        test::runTask(LoyaltyTapService::stampOnTap(stamps_.request(), std::nullopt, std::nullopt, QStringLiteral("p"),
                                                    m(R"({"useStampCollection": true})"), m(R"({"type": "loyalty"})")));
    EXPECT_EQ(missing.status, LoyaltyTapStatus::failed);
    EXPECT_EQ(missing.error, QStringLiteral("missing-pass"));
}

TEST_F(LoyaltyTapServiceTest, APassReadFromItsDocumentIsSentWithItsId)
{
    // The pass text has no id of its own, so the id the fake records must come from the separate
    // pass id argument.
    EXPECT_EQ(tap(R"({"collectedStamps": 2})").status, LoyaltyTapStatus::stamped);
    EXPECT_EQ(stamps_.lastId, "pass-1") << "the document's name becomes the request's pass id";
}
