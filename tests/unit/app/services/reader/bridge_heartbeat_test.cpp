/*
 * Runs the heartbeat against a real channel and a fake tool, with fake time moved in small steps.
 * Beats fall due every minute; each either asks the tool for its health, is skipped, or ends a
 * command that has held the channel too long. Tests read the outcome from the lines written to the
 * tool and from the recommendation flag.
 */
#include "fake_channel_host.h"

#include "app/services/reader/cli_commands.h"
#include "app/services/reader/kestrune_cli_heartbeat.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The heartbeat over the channel to a fake tool, on a fake clock; the test plays the tool's replies.
class BridgeHeartbeatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::runTask(tool_.start(QStringLiteral("kestrune_cli"), {})));
        host_.tool = &tool_;
        heartbeat_.start();
    }

    void TearDown() override { channel_.endWaits(); }

    // Time moves in whole steps of 50 ms, so an amount in between is rounded up: 70 would pass
    // 100.
    void pass(qint64 ms)
    {
        for (qint64 passed = 0; passed < ms; passed += 50) {
            clock_.advance(50);
        }
    }

    int heartbeatsSent() const
    {
        return static_cast<int>(tool_.writtenLines.count(QStringLiteral(R"({"cmd":"heartbeat"})")));
    }

    QTemporaryDir folder_;
    FakeClock clock_;
    BridgeLog log_{BridgeLog::Options{[this] { return folder_.path(); }, {}, {}}};
    FakeChildProcess tool_;
    FakeChannelHost host_;
    KestruneCliChannel channel_{clock_, log_, host_, [](const Json&) {}};
    bool steady_ = true;
    std::optional<Json> read_;
    // tasks_ is constructed after the heartbeat, so the heartbeat's constructor must not start
    // anything on it; work begins with start() in SetUp.
    KestruneCliHeartbeat heartbeat_{clock_, log_, channel_, tasks_, [this] { return steady_; }};
    TaskScope tasks_{QStringLiteral("BridgeHeartbeatTest")};
};

TEST_F(BridgeHeartbeatTest, EachBeatAsksTheToolWhileSteadyAndNotesTheRestartItRecommends)
{
    pass(60'000);
    ASSERT_EQ(heartbeatsSent(), 1);
    // The reply frees the channel for the next beat; a heartbeat is not sent while another command
    // holds it.
    channel_.handleStdoutLine(QStringLiteral(R"({"status":"ok","uptimeHours":30.5,"memoryMB":80,"ltpkNvmWrites":0})"));
    EXPECT_FALSE(heartbeat_.restartRecommended());

    pass(60'000);
    ASSERT_EQ(heartbeatsSent(), 2);
    channel_.handleStdoutLine(
        QStringLiteral(R"({"status":"ok","uptimeHours":31.5,"restartRecommended":true,"ltpkNvmWrites":0})"));
    EXPECT_TRUE(heartbeat_.restartRecommended());
    // Cleared here so that the last check can tell that no later beat set it again.
    heartbeat_.forgetRecommendation();

    steady_ = false;
    pass(60'000);
    EXPECT_EQ(heartbeatsSent(), 2);
    // Steady again, so a missing beat below can be due to stop() alone.
    steady_ = true;
    heartbeat_.stop();
    pass(60'000);
    EXPECT_EQ(heartbeatsSent(), 2);
    EXPECT_FALSE(heartbeat_.restartRecommended());
}

TEST_F(BridgeHeartbeatTest, ACommandHeldOverTwoMinutesIsEndedAtTheNextBeatAndARestartRecommended)
{
    auto reading = [](KestruneCliChannel* channel, std::optional<Json>* into) -> QCoro::Task<> {
        // The limit of ten minutes keeps the channel's own time-out out of the way.
        Json reply = co_await channel->send(readPassCommand(5'000), 600'000);
        *into = std::move(reply);
    };
    reading(&channel_, &read_);
    pass(120'000);
    EXPECT_FALSE(read_.has_value()); // two minutes are not over two minutes
    EXPECT_FALSE(heartbeat_.restartRecommended());
    EXPECT_EQ(heartbeatsSent(), 0);

    // Beats come at 60, 120 and 180 seconds. At 120 the read has been held for exactly the limit,
    // so it is the third beat that ends it.
    pass(60'000);
    ASSERT_TRUE(read_.has_value());
    EXPECT_EQ(jsonString(*read_, "error"), std::string("stuck"));
    EXPECT_FALSE(channel_.commandInProgress());
    EXPECT_TRUE(heartbeat_.restartRecommended());
}

} // namespace
} // namespace merovin
