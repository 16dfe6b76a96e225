/*
 * Checks the clock that timers and sleeps run on, in its fake and its system form. The fake keeps
 * a wall time and a monotonic time: advance() moves both and runs what falls due before it
 * returns, while setNowMs() moves the wall time alone. A timer belongs to its handle and ends with
 * it. The system clock needs a running event loop, which QCoro::waitFor provides.
 */
#include "platform/async/clock.h"
#include "platform/async/fakes/fake_clock.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

TEST(FakeClockTest, TimersFireInDueOrderAtTheirOwnTime)
{
    FakeClock clock(1'000'000, 0);
    std::vector<std::pair<int, qint64>> fired;
    auto late = clock.singleShot(300, [&] { fired.push_back({3, clock.nowMs()}); });
    auto early = clock.singleShot(100, [&] { fired.push_back({1, clock.nowMs()}); });
    auto tie = clock.singleShot(100, [&] { fired.push_back({2, clock.nowMs()}); });
    auto cancelled = clock.singleShot(50, [&] { fired.push_back({0, clock.nowMs()}); });
    cancelled.cancel();

    clock.advance(99);
    EXPECT_TRUE(fired.empty());
    clock.advance(250);
    // The two steps reach 99 and then 349. Callbacks see the clock at their own due time (100,
    // 100, 300) and not at 349, and the two timers due at 100 fire in the order they were started.
    EXPECT_EQ(fired, (std::vector<std::pair<int, qint64>>{{1, 1'000'100}, {2, 1'000'100}, {3, 1'000'300}}));
    EXPECT_EQ(clock.nowMs(), 1'000'349);
    EXPECT_EQ(clock.monotonicMs(), 349);
    EXPECT_FALSE(late.isActive());
}

TEST(FakeClockTest, RepeatingTimerAndTimersStartedByCallbacks)
{
    FakeClock clock;
    std::vector<qint64> ticks;
    // Both handles live outside the callbacks: one held inside would be dropped on return and
    // cancel its timer.
    TimerHandle chained;
    TimerHandle repeat;
    repeat = clock.repeating(30, [&] {
        ticks.push_back(clock.monotonicMs());
        if (ticks.size() == 1) {
            chained = clock.singleShot(5, [&] { ticks.push_back(-clock.monotonicMs()); });
        }
        if (ticks.size() >= 4) {
            repeat.cancel();
        }
    });
    clock.advance(1000);
    // The tick at 30 starts a timer of 5, noted as -35. Ticks at 60 and 90 bring the list to four
    // entries, and the repeating timer cancels itself from its own callback.
    EXPECT_EQ(ticks, (std::vector<qint64>{30, -35, 60, 90}));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(FakeClockTest, DroppedHandleCancelsAndWallClockCanJumpAlone)
{
    FakeClock clock(5'000, 0);
    bool fired = false;
    {
        auto handle = clock.singleShot(10, [&] { fired = true; });
    }
    clock.advance(20);
    EXPECT_FALSE(fired);
    clock.setNowMs(100'000);
    EXPECT_EQ(clock.nowMs(), 100'000);
    EXPECT_EQ(clock.monotonicMs(), 20);
}

TEST(FakeClockTest, SleepResumesWhenTimeIsAdvanced)
{
    FakeClock clock;
    bool done = false;
    auto sleepTwice = [&]() -> QCoro::Task<> {
        co_await clock.sleep(60'000);
        co_await clock.sleep(1'000);
        done = true;
    };
    auto task = sleepTwice();
    // The second sleep begins at 60,000, in the middle of this step, and is due at 61,000, one
    // millisecond after the step ends.
    clock.advance(60'999);
    EXPECT_FALSE(done);
    clock.advance(1);
    EXPECT_TRUE(done);
}

TEST(ClockTest, InstanceOverrideIsScoped)
{
    FakeClock fake(42);
    {
        ScopedClockOverride guard(fake);
        EXPECT_EQ(Clock::instance().nowMs(), 42);
    }
    EXPECT_NE(&Clock::instance(), &fake);
}

TEST(SystemClockTest, SleepUsesARealTimer)
{
    SystemClock clock;
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 before = clock.monotonicMs();
    QCoro::waitFor(clock.sleep(20));
    // One millisecond less than asked for leaves room for rounding.
    EXPECT_GE(elapsed.elapsed(), 19);
    EXPECT_GE(clock.monotonicMs() - before, 19);

    int count = 0;
    TimerHandle repeat = clock.repeating(5, [&] {
        if (++count == 3) {
            repeat.cancel();
        }
    });
    // In 60 ms a timer of 5 ms could tick about twelve times, so a count of 3 shows that the
    // cancellation held.
    QCoro::waitFor(clock.sleep(60));
    EXPECT_EQ(count, 3);
}

} // namespace
} // namespace merovin
