/*
 * Runs the validity rules of a scanned pass against made-up history and plan answers. A pass goes
 * in with the time, zone and template choice, and an outcome comes back with a verdict, the first
 * reason for rejection, display rows and whether to count an arrival. History and limits are
 * reached through three asynchronous queries, which the tests replace with lambdas over plain
 * fields. Noon on one fixed day is the usual scan time, so day limits and visits can be worked out
 * by hand. The last test uses a fake clock to cut a run off in the middle of a query.
 */
#include "app/services/scan/validity_rules.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;
using test::runTask;

namespace {

// A fixed zone and date keep the results the same on any machine, whatever its own zone and
// today's date.
const LocalZone kZone = LocalZone::fromId("Europe/Zagreb");
const QDate kToday(2026, 3, 10);

qint64 todayAt(int hour, int minute)
{
    return kZone.at(kToday, QTime(hour, minute)).toMSecsSinceEpoch();
}

// An ISO date counted in days from kToday: -1 gives 2026-03-09 and 30 gives 2026-04-09.
QString day(int offset)
{
    return kToday.addDays(offset).toString(Qt::ISODate);
}

// Rules over a pass with fake history and plans.
struct RulesRun {
    ValidityInput input;
    bool recent = false;
    bool historyFails = false;
    std::vector<qint64> todayTimes;
    std::optional<qint64> dailyLimit;
    // Counts the calls of the recent-scan query, so a test can show that a rule was decided
    // without asking the history.
    int recentAsked = 0;

    explicit RulesRun(Map pass)
    {
        input.accountId = "acct";
        input.passId = "p1";
        input.pass = std::move(pass);
        input.nowMs = todayAt(12, 0);
        input.zone = kZone;
    }

    // Runs the rules to their end before returning, so the lambdas, which use this object's fields
    // by pointer, do not outlive them. The input is left in place, and a test may change a field
    // and run again.
    ValidityOutcome run()
    {
        ValidityQueries queries;
        queries.wasScannedRecently = [this](QString, QString) -> QCoro::Task<bool> {
            ++recentAsked;
            co_return recent;
        };
        queries.todayValidScanTimes = [this](QString, QString) -> QCoro::Task<std::vector<qint64>> {
            if (historyFails) {
                throw ScanHistoryUnavailable("offline");
            }
            co_return todayTimes;
        };
        queries.dailyEntranceLimit = [this](QString) -> QCoro::Task<std::optional<qint64>> { co_return dailyLimit; };
        return runTask(applyValidityRules(input, queries));
    }
};

// Reads the keys in row order. A row without a fieldKey would break this helper, so each row in
// these tests must carry one.
std::vector<std::string> fieldKeys(const ValidityOutcome& outcome)
{
    std::vector<std::string> keys;
    for (const auto& row : outcome.rows) {
        keys.push_back(row.find("fieldKey")->asString());
    }
    return keys;
}

} // namespace

TEST(ValidityRules, DatesAreLocalDays)
{
    struct Case {
        const char* name;
        Map custom;
        bool valid;
        std::optional<PassRejectionReason> reason;
        std::vector<std::string> keys;
    };
    // The scan is at noon, so a pass ending today would already have expired if its date meant
    // midnight at the start of the day; the whole end day counts. A frozen pass gets two rows, the
    // second holding its real end under another key. An incomplete date such as 2026-03 neither
    // rejects the pass nor adds a row.
    const Case cases[] = {
        {"ends today: valid all day", Map{{"validUntil", day(0).toStdString()}}, true, std::nullopt, {"validUntil"}},
        {"ended yesterday",
         Map{{"validUntil", day(-1).toStdString()}},
         false,
         PassRejectionReason::passExpired,
         {"validUntil"}},
        {"date-time text ending today",
         Map{{"validUntil", (day(0) + "T23:30:00+01:00").toStdString()}},
         true,
         std::nullopt,
         {"validUntil"}},
        {"starts tomorrow: frozen",
         Map{{"validUntil", day(30).toStdString()}, {"validFrom", day(1).toStdString()}},
         false,
         PassRejectionReason::passNotYetValid,
         {"validUntil", "actualValidUntil"}},
        {"integer start at 10:00 today",
         Map{{"validUntil", day(30).toStdString()}, {"validFrom", todayAt(10, 0)}},
         true,
         std::nullopt,
         {"validUntil", "validFrom"}},
        {"two-part date changes nothing", Map{{"validUntil", "2026-03"}}, true, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        RulesRun run(Map{{"customFields", c.custom}});
        const auto outcome = run.run();
        EXPECT_EQ(outcome.valid, c.valid) << c.name;
        EXPECT_EQ(outcome.reason, c.reason) << c.name;
        EXPECT_EQ(fieldKeys(outcome), c.keys) << c.name;
    }
    RulesRun frozen(
        Map{{"customFields", Map{{"validUntil", day(30).toStdString()}, {"validFrom", day(1).toStdString()}}}});
    const auto rows = frozen.run().rows;
    // While frozen, the row under validUntil does not show the end date: it gets this label and
    // the local midnight at which the pass starts. The end moves to the second row, which is
    // marked as no status field.
    EXPECT_EQ(*rows[0].find("label"), Value("Frozen Until"));
    EXPECT_EQ(*rows[0].find("timestamp"), Value(kZone.startOfDayMs(kToday.addDays(1))));
    EXPECT_EQ(*rows[1].find("isStatusField"), Value(false));

    // A "-" end from templateFields gives the open-ended row; an end that is not text fails the validation.
    RulesRun open(Map{{"templateFields", Map{{"validUntil", "-"}}}});
    EXPECT_EQ(*open.run().rows.at(0).find("value"), Value("-"));
    RulesRun broken(Map{{"customFields", Map{{"validUntil", 5}}}});
    EXPECT_THROW(broken.run(), Error);
}

TEST(ValidityRules, FirstReasonWinsAndLaterRulesStillAddRows)
{
    // The expired date comes on top of the withdrawn pass and does not replace the reason, but its
    // row is still added for display.
    RulesRun invalidated(Map{{"isValid", false}, {"customFields", Map{{"validUntil", day(-3).toStdString()}}}});
    auto outcome = invalidated.run();
    EXPECT_EQ(outcome.reason, PassRejectionReason::passInvalidated);
    EXPECT_EQ(fieldKeys(outcome), (std::vector<std::string>{"validUntil"}));

    RulesRun both(Map{
        {"customFields",
         Map{{"validUntil", day(-1).toStdString()}, {"membershipMaxArrivals", "10"}, {"membershipArrivals", "10"}}}});
    outcome = both.run();
    EXPECT_EQ(outcome.reason, PassRejectionReason::passExpired);
    EXPECT_EQ(fieldKeys(outcome), (std::vector<std::string>{"validUntil", "membershipArrivals"}));

    RulesRun scoped(Map{{"templateId", "t2"}, {"customFields", Map{{"validUntil", day(-1).toStdString()}}}});
    // The pass is of t2 and the reader takes only t1. That is found before the date is judged, so
    // the reason is not passExpired although the pass ended yesterday.
    scoped.input.scope = TemplateScope::selected;
    scoped.input.readerOrder = {"t1"};
    EXPECT_EQ(scoped.run().reason, PassRejectionReason::otherTemplate);
}

TEST(ValidityRules, ArrivalsCountOnlyWithoutARecentScan)
{
    RulesRun full(Map{{"customFields", Map{{"membershipMaxArrivals", "10"}, {"membershipArrivals", "10"}}}});
    auto outcome = full.run();
    EXPECT_EQ(outcome.reason, PassRejectionReason::arrivalLimitReached);
    EXPECT_EQ(*outcome.rows.at(0).find("value"), Value("10 / 10"));
    EXPECT_EQ(*outcome.rows.at(0).find("shouldIncrementArrivals"), Value(false));
    // At 10 of 10 the pass is rejected without asking whether it was scanned recently; the history
    // matters only when an arrival could still be counted.
    EXPECT_EQ(full.recentAsked, 0);

    // Counts may be integers or text with blanks around it: 9 is below 10, so this arrival is to
    // be counted.
    RulesRun left(Map{{"customFields", Map{{"membershipMaxArrivals", 10}, {"membershipArrivals", " 9 "}}}});
    EXPECT_TRUE(left.run().shouldIncrementArrivals);
    // The same pass scanned again shortly after stays valid but must not use up a second arrival.
    left.recent = true;
    outcome = left.run();
    EXPECT_TRUE(outcome.valid);
    EXPECT_FALSE(outcome.shouldIncrementArrivals);

    // A maximum of 0 or not a number: arrival-based (no daily limit), no row.
    RulesRun zero(Map{{"memberId", "m"},
                      {"membershipPlanId", "plan"},
                      {"customFields", Map{{"membershipMaxArrivals", "x"}, {"membershipArrivals", "0"}}}});
    // With the scan at noon and one at 08:00 a daily limit of 1 would reject this as visit 2, so a
    // valid outcome shows that the limit was not applied.
    zero.dailyLimit = 1;
    zero.todayTimes = {todayAt(8, 0)};
    outcome = zero.run();
    EXPECT_TRUE(outcome.valid);
    EXPECT_TRUE(outcome.rows.empty());
}

TEST(ValidityRules, DailyLimitCountsVisitsAndAFailedHistoryIsNotSilent)
{
    const Map pass{{"memberId", "m1"}, {"membershipPlanId", "plan"}};
    RulesRun second(pass);
    second.dailyLimit = 1;
    second.todayTimes = {todayAt(8, 0)};
    auto outcome = second.run();
    EXPECT_EQ(outcome.reason, PassRejectionReason::dailyLimitExceeded);
    // The row shows this visit against the limit: 08:00 was the first, noon is the second.
    EXPECT_EQ(*outcome.rows.at(0).find("value"), Value("2 / 1"));

    RulesRun sameVisit(pass);
    sameVisit.dailyLimit = 1;
    // Three minutes after 08:00 is inside the same five-minute visit, so the count stays at 1 of
    // 1.
    sameVisit.input.nowMs = todayAt(8, 3);
    sameVisit.todayTimes = {todayAt(8, 0)};
    EXPECT_TRUE(sameVisit.run().valid);

    // Without a member there is nobody to count visits for, and the same history and limit let the
    // pass through.
    RulesRun noMember(Map{{"membershipPlanId", "plan"}});
    noMember.dailyLimit = 1;
    noMember.todayTimes = {todayAt(8, 0)};
    EXPECT_TRUE(noMember.run().valid);

    RulesRun offline(pass);
    offline.dailyLimit = 1;
    offline.historyFails = true;
    // A failed read must reach the caller. Taken as an empty history, it would let a pass through
    // that may have used its day's visits.
    EXPECT_THROW(offline.run(), ScanHistoryUnavailable);
}

TEST(ValidityRules, TemplateRowFirstAndActiveSetFlag)
{
    const Map templateRecord{{"id", "t2"}, {"name", "Pool"}};
    RulesRun run(Map{{"templateId", "t2"}, {"customFields", Map{{"level", "Gold"}}}});
    run.input.templateRecord = templateRecord;
    // The selected template t1 and the pass's t2 are both known, so the row naming the foreign
    // template is added, ahead of the pass's own fields.
    run.input.templates = {Map{{"id", "t1"}, {"name", "Gym"}}, templateRecord};
    run.input.readerOrder = {"t1"};
    run.input.selectedTemplateId = "t1";
    run.input.selectedTemplate = Map{{"id", "t1"}};
    auto outcome = run.run();
    EXPECT_FALSE(outcome.inActiveTemplateSet);
    EXPECT_EQ(fieldKeys(outcome), (std::vector<std::string>{"scanTemplate", "level"}));

    // With t2 as the one known template there is nothing to tell apart, and the row is left out.
    run.input.templates = {templateRecord};
    EXPECT_EQ(fieldKeys(run.run()), (std::vector<std::string>{"level"}));
    // An empty reader order sets no restriction, so the pass's template counts as active.
    run.input.readerOrder = {};
    EXPECT_TRUE(run.run().inActiveTemplateSet);
}

TEST(ValidityRules, StaffPasses)
{
    // Any one of three signs in customFields is enough: the flag as text, an open end written as a
    // dash, or a membership type containing Employee. The same dash in templateFields is not a
    // sign, since ordinary passes have it there too.
    EXPECT_TRUE(isScanStaffPass(Map{{"customFields", Map{{"isEmployeePass", "true"}}}}));
    EXPECT_TRUE(isScanStaffPass(Map{{"customFields", Map{{"validUntil", "-"}}}}));
    EXPECT_TRUE(isScanStaffPass(Map{{"customFields", Map{{"membershipType", "Head Employee"}}}}));
    EXPECT_FALSE(isScanStaffPass(Map{{"templateFields", Map{{"validUntil", "-"}}}}));
    EXPECT_THROW(isScanStaffPass(Map{{"customFields", "x"}}), Error);
    // customFields override templateFields, so role shows Manager. The dash in desk counts as no
    // value and the staff flag is not displayed, which leaves one row.
    const auto rows = staffPassRows(Map{{"templateFields", Map{{"role", "Coach"}, {"desk", "-"}}},
                                        {"customFields", Map{{"role", "Manager"}, {"isEmployeePass", "true"}}}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(*rows[0].find("value"), Value("Manager"));
}

// The owner of a validation goes while the history is read: the rules unwind, neither "not scanned recently" (an
// arrival counted) nor "history unavailable" (a failed validation).
TEST(ValidityRules, AHistoryReadWhoseOwnerGoesUnwindsTheRules)
{
    FakeClock clock;
    const ScopedClockOverride useClock(clock);
    ValidityInput input;
    input.accountId = "acct";
    input.passId = "p1";
    // Three of ten arrivals are used, so the limit does not decide early and the rules have to
    // wait for the recent-scan query.
    input.pass = Map{{"memberId", "m"},
                     {"membershipPlanId", "plan"},
                     {"customFields", Map{{"membershipMaxArrivals", "10"}, {"membershipArrivals", "3"}}}};
    input.nowMs = todayAt(12, 0);
    input.zone = kZone;
    ValidityQueries queries;
    queries.wasScannedRecently = [&clock](QString, QString) -> QCoro::Task<bool> {
        co_await clock.sleep(1000);
        co_return false;
    };
    queries.todayValidScanTimes = [&clock](QString, QString) -> QCoro::Task<std::vector<qint64>> {
        co_await clock.sleep(1000);
        co_return std::vector<qint64>{};
    };
    queries.dailyEntranceLimit = [](QString) -> QCoro::Task<std::optional<qint64>> { co_return 2; };
    bool answered = false;
    bool cancelled = false;
    {
        TaskScope owner(QStringLiteral("Validation"));
        auto run = [&]() -> QCoro::Task<> {
            try {
                QCoro::Task<ValidityOutcome> applying = applyValidityRules(input, queries);
                co_await std::move(applying);
                answered = true;
            } catch (...) {
                // Records which kind of exception ended the run, then throws it on so that the
                // owning scope sees the cancellation too.
                cancelled = isCancellation(std::current_exception());
                throw;
            }
        };
        owner.start(run);
        // Stops halfway through the query's 1,000 ms sleep; the end of the block then destroys the
        // owner while the rules are still waiting.
        clock.advance(500);
    }
    // Goes well past the end of the sleep, to show that nothing wakes up later and answers after
    // all.
    clock.advance(5000);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(cancelled);
}
