/*
 * Runs tasks under withTimeout and checks how they end: with a value in time, at the limit, or
 * with an error of their own. Helper tasks sleep on a clock and then answer or throw; record
 * awaits them through withTimeout and turns the ending into an Outcome the test can read. Most
 * tests move a FakeClock by hand, so the ending arrives inside advance, while the last one spends
 * real time on the SystemClock.
 */
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/with_timeout.h"

#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace merovin {
namespace {

QCoro::Task<int> answerAfter(Clock& clock, qint64 ms, int value)
{
    co_await clock.sleep(ms);
    co_return value;
}

QCoro::Task<int> failAfter(Clock& clock, qint64 ms)
{
    co_await clock.sleep(ms);
    throw std::logic_error("boom");
}

// Runs `task` under a time limit and records how it ended.
struct Outcome {
    std::optional<int> value;
    bool timedOut = false;
    std::string error;
};

// Clock and outcome are held by reference across the wait, so both must outlive this task. An
// error is stored rather than passed on, so a test reads the Outcome instead of catching.
QCoro::Task<> record(QCoro::Task<int> task, qint64 limit, Clock& clock, Outcome& outcome)
{
    try {
        outcome.value = co_await withTimeout(std::move(task), limit, clock);
    } catch (const TimeoutError& e) {
        outcome.timedOut = true;
        outcome.error = e.what();
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
}

TEST(WithTimeoutTest, TaskEndingInTimeGivesItsValue)
{
    FakeClock clock;
    Outcome outcome;
    auto run = record(answerAfter(clock, 100, 7), 500, clock, outcome);
    clock.advance(100);
    EXPECT_EQ(outcome.value, 7);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(clock.pendingTimers(), 0); // the limit's timer is gone
}

TEST(WithTimeoutTest, SlowTaskTimesOutDistinctly)
{
    FakeClock clock;
    Outcome outcome;
    auto run = record(answerAfter(clock, 1000, 7), 500, clock, outcome);
    // 499 ms is one short of the 500 ms limit; the next 1 ms reaches it, well before the task's
    // own 1000 ms.
    clock.advance(499);
    EXPECT_FALSE(outcome.timedOut);
    clock.advance(1);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_FALSE(outcome.value);
    EXPECT_EQ(outcome.error, "timed out after 500 ms");
    clock.advance(1000); // the abandoned task ends unobserved
    EXPECT_FALSE(outcome.value);
}

TEST(WithTimeoutTest, ErrorsOfTheTaskPassThrough)
{
    FakeClock clock;
    Outcome outcome;
    auto run = record(failAfter(clock, 10), 500, clock, outcome);
    clock.advance(10);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.error, "boom");
}

TEST(WithTimeoutTest, AlreadyFinishedTaskAndVoidTasks)
{
    FakeClock clock;
    Outcome outcome;
    auto ready = []() -> QCoro::Task<int> { co_return 3; };
    // With a limit of 0, a task that has already finished still gives its 3, without the clock
    // being moved.
    auto run = record(ready(), 0, clock, outcome);
    EXPECT_EQ(outcome.value, 3);

    bool timedOut = false;
    auto sleepPastTheLimit = [&]() -> QCoro::Task<> {
        try {
            co_await withTimeout(clock.sleep(100), 50, clock);
        } catch (const TimeoutError&) {
            timedOut = true;
        }
    };
    auto sleeper = sleepPastTheLimit();
    clock.advance(50);
    EXPECT_TRUE(timedOut);
    clock.advance(50); // the abandoned sleep ends too
}

TEST(WithTimeoutTest, WorksOnTheSystemClock)
{
    SystemClock clock;
    Outcome slow;
    QCoro::waitFor(record(answerAfter(clock, 150, 1), 10, clock, slow));
    EXPECT_TRUE(slow.timedOut);
    Outcome quick;
    QCoro::waitFor(record(answerAfter(clock, 1, 9), 5'000, clock, quick));
    EXPECT_EQ(quick.value, 9);
    // The 150 ms sleep was given up at 10 ms but still refers to the local clock, so the test must
    // not return before it is over.
    QTest::qWait(200); // the abandoned task runs to its end
}

} // namespace
} // namespace merovin
