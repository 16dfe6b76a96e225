/*
 * Checks that a wait on the fake process ends only through the test's own steps: moving the fake
 * clock to the limit makes it false, and an exit given by hand makes it true.
 */
#include "platform/async/fakes/fake_clock.h"
#include "platform/process/fakes/fake_child_process.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(FakeChildProcessTest, WaitForExitFollowsTheTestAndTheClock)
{
    FakeClock clock;
    ScopedClockOverride useClock(clock);
    FakeChildProcess process;
    QSignalSpy exits(&process, &ChildProcess::exited);
    ASSERT_TRUE(QCoro::waitFor(process.start("tool", {"--parent-pid=1"}, "/opt/tool")));
    EXPECT_EQ(process.arguments, QStringList{"--parent-pid=1"});

    process.setIgnoresKill(true);
    std::optional<bool> exited;
    // The lambda must outlive its coroutine, which reaches the captures through it.
    auto waitForExit = [&]() -> QCoro::Task<> { exited = co_await process.waitForExit(3000); };
    auto wait = waitForExit();
    // Ignored because of the setting above, so it is the 3000 ms limit that ends the first wait.
    process.kill();
    clock.advance(3000);
    EXPECT_EQ(exited, false);

    auto second = waitForExit();
    process.exitWith(0);
    EXPECT_EQ(exited, true);
    EXPECT_EQ(exits.count(), 1);
}

} // namespace
} // namespace merovin
