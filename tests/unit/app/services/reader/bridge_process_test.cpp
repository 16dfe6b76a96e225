/*
 * Drives the whole bridge through start, restart and disposal with fake child processes and a fake
 * clock. The environment's factory makes the processes and hands them to the bridge, while the
 * fixture keeps plain pointers to play their ready replies. A task gets on only while a loop
 * drains events, answers new processes and moves the clock, which is what drive does until the
 * task has its result.
 */
#include "app/services/reader/cli_executable_locator.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/process/fakes/fake_child_process.h"
#include "tests/support/event_pump.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The bridge over fake processes on a fake clock: each new process answers ready once started.
class BridgeProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty file under the tool's name is enough for the bridge to find it in the temporary
        // folder.
        QFile tool(folder_.filePath(cliExecutableName()));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        KestruneCliEnvironment environment;
        environment.clock = &clock_;
        environment.applicationFolder = folder_.path();
        environment.developmentPaths = false;
        environment.log.folder = [this] { return folder_.path(); };
        environment.makeProcess = [this] {
            auto process = std::make_unique<FakeChildProcess>();
            // The first process gets PID 1001, the next 1002, so tests can name them in log lines.
            process->setProcessId(1001 + static_cast<qint64>(processes_.size()));
            // Read when the process is made, so a test has to set the flag before it calls
            // initialize().
            process->setIgnoresKill(processes_.empty() && firstIgnoresKill_);
            // The bridge owns the process; this pointer dangles once the bridge lets go of it.
            processes_.push_back(process.get());
            return process;
        };
        bridge_ = std::make_unique<KestruneCliBridge>(std::move(environment));
    }

    template <typename T>
    T drive(QCoro::Task<T> task)
    {
        std::optional<T> value;
        auto wrapper = [&](QCoro::Task<T> inner) -> QCoro::Task<> { value.emplace(co_await std::move(inner)); };
        wrapper(std::move(task));
        // At most 2,000 rounds of 50 ms, or 100 seconds of fake time. A task that never ends fails
        // the check below and yields a default value instead of hanging the test.
        for (int i = 0; i < 2'000 && !value; ++i) {
            test::drainEvents(1);
            answerReady();
            clock_.advance(50);
        }
        EXPECT_TRUE(value.has_value());
        return value.value_or(T{});
    }

    void answerReady()
    {
        // Each process answers once; its object may be gone by the next round.
        while (answered_ < processes_.size() && processes_[answered_]->startCount > 0) {
            processes_[answered_++]->printLine(QStringLiteral(R"({"status":"ready","version":"1"})"));
        }
    }

    QString log() const
    {
        QFile file(folder_.filePath(QStringLiteral("kestrune_bridge.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir folder_;
    FakeClock clock_;
    ScopedClockOverride clockOverride_{clock_};
    bool firstIgnoresKill_ = false;
    std::vector<FakeChildProcess*> processes_;
    size_t answered_ = 0;
    // Declared last and so destroyed first, while the clock and folder it was given still exist.
    std::unique_ptr<KestruneCliBridge> bridge_;
};

TEST_F(BridgeProcessTest, ProcessesOfAnEarlierGenerationAreEndedThroughTheirHandles)
{
    firstIgnoresKill_ = true; // survives the teardown's kill, as a frozen tool may
    ASSERT_TRUE(drive(bridge_->initialize()));
    // Turns null when the object is deleted, unlike the plain pointer in processes_.
    QPointer<FakeChildProcess> first = processes_.front();
    EXPECT_EQ(first->arguments,
              QStringList{QStringLiteral("--parent-pid=") + QString::number(QCoreApplication::applicationPid())});
    EXPECT_EQ(first->workingDirectory, folder_.path());

    ASSERT_TRUE(drive(bridge_->forceReinitialize(QStringLiteral("test"))));
    test::drainEvents();
    EXPECT_EQ(bridge_->generation(), 2);
    // The first PID is gone from the list although that process ignored its kill.
    EXPECT_EQ(bridge_->startedPids(), QList<qint64>{1002});
    EXPECT_TRUE(log().contains(QStringLiteral("Killing orphaned CLI PID 1001 (CLI generation 2 is up)")));
    EXPECT_TRUE(log().contains(QStringLiteral("dispose: process did not exit within 3s after kill")));
    EXPECT_TRUE(first.isNull()); // its handle was used and released
    // Wrapped to return a bool because drive keeps the result in an optional, which can't hold
    // void.
    drive([](KestruneCliBridge* bridge) -> QCoro::Task<bool> {
        co_await bridge->dispose();
        co_return true;
    }(bridge_.get()));
}

TEST_F(BridgeProcessTest, OverlappingStartsShareOneProcessAndFeedbackIsDroppedDuringARestart)
{
    std::optional<bool> firstResult;
    auto first = [&]() -> QCoro::Task<> { firstResult = co_await bridge_->initialize(); };
    // Runs up to its first wait and stays there, so the call below meets a start already under
    // way.
    first();
    EXPECT_TRUE(drive(bridge_->initialize()));
    EXPECT_EQ(firstResult, true);
    EXPECT_EQ(processes_.size(), 1u);
    EXPECT_TRUE(log().contains(QStringLiteral("initialize() waiting for concurrent init to complete")));

    std::optional<bool> restarted;
    auto restart = [&]() -> QCoro::Task<> { restarted = co_await bridge_->forceReinitialize(QStringLiteral("why")); };
    // Left waiting on purpose: the beep has to arrive while the restart is still running.
    restart();
    EXPECT_FALSE(drive(bridge_->beep()));
    EXPECT_TRUE(log().contains(QStringLiteral("Feedback dropped: CLI restarting (why)")));
    // The restart was not started through drive, so the same steps are repeated here, for up to
    // ten seconds of fake time.
    for (int i = 0; i < 200 && !restarted; ++i) {
        test::drainEvents(1);
        answerReady();
        clock_.advance(50);
    }
    EXPECT_EQ(restarted, true);
}

} // namespace
} // namespace merovin
