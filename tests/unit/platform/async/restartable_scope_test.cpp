/*
 * Checks a scope whose work is replaced on each restart: restart() ends the tasks started before
 * and returns the scope to start the next one in. start() takes a callable that makes the task and
 * another that receives its value, and the latter must not run once the task's scope was
 * cancelled. Time comes from a fake clock, so tasks finish inside advance().
 */
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

// Sleeps `ms` on the clock and hands `value` back.
QCoro::Task<int> later(FakeClock& clock, qint64 ms, int value)
{
    co_await clock.sleep(ms);
    co_return value;
}

TEST(RestartableScope, ARestartEndsTheSupersededTaskAndOnlyTheNewOneLands)
{
    // Declared first and so destroyed last, after the scopes whose tasks sleep on it.
    FakeClock clock;
    TaskScope parent(QStringLiteral("Owner"));
    RestartableScope loads(parent);
    std::vector<int> landed;
    loads.restart().start([&] { return later(clock, 100, 1); }, [&](int value) { landed.push_back(value); });
    clock.advance(50);
    loads.restart().start([&] { return later(clock, 100, 2); }, [&](int value) { landed.push_back(value); });
    clock.advance(200);
    // The first task was due at 100 but was replaced at 50. The second was due at 150, and the
    // clock ends at 250.
    EXPECT_EQ(landed, std::vector<int>{2});
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(RestartableScope, TheParentsCancellationEndsTheChildAndItStaysCancelled)
{
    FakeClock clock;
    TaskScope parent(QStringLiteral("Owner"));
    RestartableScope loads(parent);
    bool landed = false;
    loads.restart().start([&] { return later(clock, 100, 1); }, [&](int) { landed = true; });
    parent.cancel();
    // Cancelling removes the sleeping task's timer at once, without the clock moving.
    EXPECT_EQ(clock.pendingTimers(), 0);
    // A restart does not revive the child: under a cancelled parent the new scope is cancelled
    // from the start.
    EXPECT_TRUE(loads.restart().isCancelled());
    clock.advance(200);
    EXPECT_FALSE(landed);
}

TEST(RestartableScope, GoingEndsItsTasksWhileTheParentRunsOn)
{
    FakeClock clock;
    TaskScope parent(QStringLiteral("Owner"));
    bool childLanded = false;
    bool parentLanded = false;
    {
        RestartableScope loads(parent);
        loads.restart().start([&] { return later(clock, 100, 1); }, [&](int) { childLanded = true; });
    }
    // Same delay as the child's task, so the advance below would have let both finish.
    parent.start([&] { return later(clock, 100, 1); }, [&](int) { parentLanded = true; });
    clock.advance(200);
    EXPECT_FALSE(childLanded);
    EXPECT_TRUE(parentLanded);
}

TEST(RestartableScope, UnderTheApplicationScopeItRestartsFreely)
{
    FakeClock clock;
    RestartableScope loads(TaskScope::application(), QStringLiteral("Shared"));
    int landed = 0;
    loads.restart().start([&] { return later(clock, 10, 7); }, [&](int value) { landed = value; });
    clock.advance(10);
    EXPECT_EQ(landed, 7);
    // Restarting after a finished task gives a usable scope again, since the parent was not
    // cancelled.
    EXPECT_FALSE(loads.restart().isCancelled());
}

} // namespace
} // namespace merovin
