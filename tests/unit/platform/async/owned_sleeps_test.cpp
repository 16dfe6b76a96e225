#include "platform/async/fakes/fake_clock.h"
#include "platform/async/owned_sleeps.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace merovin {
namespace {

// Sleeps once and notes the fake time it woke at (-1 until then).
QCoro::Task<> sleepAndNote(OwnedSleeps* sleeps, qint64 delayMs, FakeClock* clock, qint64* wokeAt)
{
    co_await sleeps->sleep(delayMs);
    *wokeAt = clock->monotonicMs();
}

TEST(OwnedSleepsTest, ASleepEndsAtItsTimeAndLeavesNoTimer)
{
    FakeClock clock(0, 0);
    OwnedSleeps sleeps(clock);
    qint64 shortWoke = -1;
    qint64 longWoke = -1;
    sleepAndNote(&sleeps, 300, &clock, &longWoke);
    sleepAndNote(&sleeps, 100, &clock, &shortWoke);
    EXPECT_EQ(sleeps.pendingCount(), 2);

    clock.advance(99);
    EXPECT_EQ(shortWoke, -1);
    clock.advance(250);
    EXPECT_EQ(shortWoke, 100);
    EXPECT_EQ(longWoke, 300);
    EXPECT_EQ(sleeps.pendingCount(), 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// Closing the set and destroying it both end every pending sleep at once, without moving the clock.
TEST(OwnedSleepsTest, ClosingOrDestroyingTheSetEndsEveryPendingSleepAtOnce)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "closed");
        FakeClock clock(0, 0);
        auto sleeps = std::make_unique<OwnedSleeps>(clock);
        std::vector<qint64> woke(2, -1);
        sleepAndNote(sleeps.get(), 1'000, &clock, &woke[0]);
        sleepAndNote(sleeps.get(), 60'000, &clock, &woke[1]);
        if (destroy) {
            sleeps.reset();
        } else {
            sleeps->close();
        }
        EXPECT_EQ(woke, (std::vector<qint64>{0, 0}));
        EXPECT_EQ(clock.pendingTimers(), 0);
        if (!destroy) {
            // A sleep begun after close() does not wait.
            qint64 late = -1;
            clock.advance(5);
            sleepAndNote(sleeps.get(), 1'000, &clock, &late);
            EXPECT_EQ(late, 5);
            EXPECT_EQ(sleeps->pendingCount(), 0);
        }
    }
}

// A sleeper whose wake-up destroys the set (its owner goes) ends cleanly, and so do the others.
TEST(OwnedSleepsTest, AWakeUpThatDestroysTheSetEndsTheRestToo)
{
    FakeClock clock(0, 0);
    auto sleeps = std::make_unique<OwnedSleeps>(clock);
    qint64 other = -1;
    const auto ownerGoes = [](std::unique_ptr<OwnedSleeps>* owned) -> QCoro::Task<> {
        co_await (*owned)->sleep(10);
        owned->reset();
    };
    ownerGoes(&sleeps);
    sleepAndNote(sleeps.get(), 500, &clock, &other);
    clock.advance(10);
    EXPECT_EQ(sleeps, nullptr);
    EXPECT_EQ(other, 10);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

} // namespace
} // namespace merovin
