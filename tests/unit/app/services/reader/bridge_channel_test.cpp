#include "fake_channel_host.h"

#include "app/services/reader/cli_commands.h"
#include "app/services/reader/kestrune_cli_channel.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/task_scope.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <list>

namespace merovin {
namespace {

// The channel alone over a fake tool on a fake clock; the test plays the tool's replies.
class BridgeChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::runTask(tool_.start(QStringLiteral("kestrune_cli"), {})));
        host_.tool = &tool_;
    }

    // A command still waiting ends here, so that no frame is left suspended.
    void TearDown() override { channel_.endWaits(); }

    // Sends `command`; its reply lands in the slot returned when it comes (the slots live as long as the test).
    const std::optional<Json>& send(Json command, qint64 timeoutMs)
    {
        std::optional<Json>* into = &replies_.emplace_back();
        auto sending = [](KestruneCliChannel* channel, Json line, qint64 limitMs,
                          std::optional<Json>* reply) -> QCoro::Task<> {
            Json answer = co_await channel->send(std::move(line), limitMs);
            *reply = std::move(answer);
        };
        sending(&channel_, std::move(command), timeoutMs, into);
        return *into;
    }

    void pass(qint64 ms)
    {
        for (qint64 passed = 0; passed < ms; passed += 50) {
            clock_.advance(50);
        }
    }

    QString logText() const
    {
        QFile file(QDir(folder_.path()).filePath(QStringLiteral("kestrune_bridge.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static std::string errorOf(const std::optional<Json>& reply)
    {
        return reply ? jsonString(*reply, "error", "") : std::string("(none)");
    }

    QTemporaryDir folder_;
    FakeClock clock_;
    BridgeLog log_{BridgeLog::Options{[this] { return folder_.path(); }, {}, {}}};
    FakeChildProcess tool_;
    FakeChannelHost host_;
    std::vector<Json> heard_;
    std::list<std::optional<Json>> replies_;
    KestruneCliChannel channel_{clock_, log_, host_, [this](const Json& reply) { heard_.push_back(reply); }};
};

struct BusyCase {
    const char* name;
    const char* cmd;
    bool abortsTheRead; // preempts it: an abort line goes out first
    qint64 waitsMs;     // for the channel to come free before it answers busy
};

class BridgeChannelBusy : public BridgeChannelTest, public ::testing::WithParamInterface<BusyCase> {};

// While a read holds the channel, a second read is refused at once, a command that may preempt it aborts it and
// waits up to 6 s, any other waits half a second.
TEST_P(BridgeChannelBusy, ACommandBehindARunningReadWaitsItsTimeThenAnswersBusy)
{
    const std::optional<Json>& read = send(readPassCommand(5'000), 60'000);
    ASSERT_TRUE(channel_.commandInProgress());

    const std::optional<Json>& second = send(cliCommand(GetParam().cmd), 5'000);
    pass(GetParam().waitsMs - 50);
    EXPECT_EQ(second.has_value(), GetParam().waitsMs == 0) << errorOf(second);
    pass(100);
    EXPECT_EQ(errorOf(second), "busy");
    const QStringList expected = GetParam().abortsTheRead
                                     ? QStringList{tool_.writtenLines.front(), QStringLiteral(R"({"cmd":"abort"})")}
                                     : QStringList{tool_.writtenLines.front()};
    EXPECT_EQ(tool_.writtenLines, expected);
    EXPECT_FALSE(read.has_value());
}

INSTANTIATE_TEST_SUITE_P(Commands, BridgeChannelBusy,
                         ::testing::Values(BusyCase{"AnotherRead", "read_pass", false, 0},
                                           BusyCase{"ARefresh", "refresh", true, 6'000},
                                           BusyCase{"AReaderList", "list_readers", true, 6'000},
                                           BusyCase{"APing", "ping", false, 500}),
                         [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

TEST_F(BridgeChannelTest, ACommandThatWasFreedInTimeIsSentAndGetsItsOwnReply)
{
    const std::optional<Json>& read = send(readPassCommand(5'000), 60'000);
    const std::optional<Json>& refresh = send(cliCommand("refresh"), 5'000);
    pass(100);
    // The aborted read answers, and the refresh goes out on the next turn of its wait.
    channel_.handleStdoutLine(QStringLiteral(R"({"status":"error","error":"timeout","message":"Read aborted"})"));
    EXPECT_EQ(errorOf(read), "timeout");
    pass(50);
    ASSERT_EQ(tool_.writtenLines.size(), 3);
    EXPECT_EQ(tool_.writtenLines.back(), QStringLiteral(R"({"cmd":"refresh"})"));
    channel_.handleStdoutLine(QStringLiteral(R"({"status":"ok","refreshed":true})"));
    ASSERT_TRUE(refresh.has_value());
    EXPECT_EQ(jsonBool(*refresh, "refreshed"), true);
    EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(BridgeChannelTest, ALateReplyAfterATimeOutIsDroppedAndThreeInARowAskForARestartOnceAllowed)
{
    host_.restartAllowed = false;
    for (int i = 0; i < 3; ++i) {
        const std::optional<Json>& ping = send(cliCommand("ping"), 1'000);
        pass(1'550); // the time-out, then the abort's half second
        ASSERT_TRUE(ping.has_value());
        EXPECT_EQ(errorOf(ping), "timeout");
        EXPECT_EQ(jsonBool(*ping, "noReply"), true);
    }
    EXPECT_TRUE(host_.restarts.isEmpty());
    EXPECT_EQ(channel_.consecutiveTimeouts(), 3);

    // The last ping's answer comes after all, and is dropped: the next command gets its own.
    channel_.handleStdoutLine(QStringLiteral(R"({"status":"ok","message":"pong"})"));
    EXPECT_FALSE(channel_.discardsNextReply());
    const std::optional<Json>& list = send(cliCommand("list_readers"), 1'000);
    EXPECT_FALSE(list.has_value());
    channel_.handleStdoutLine(QStringLiteral(R"({"status":"ok","readers":["ACS ACR1552"]})"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(jsonString(*list, "status"), std::string("ok"));
    EXPECT_EQ(channel_.consecutiveTimeouts(), 0);

    host_.restartAllowed = true;
    for (int i = 0; i < 3; ++i) {
        send(cliCommand("ping"), 1'000);
        pass(1'550);
    }
    EXPECT_EQ(host_.restarts, QStringList{QStringLiteral("3 consecutive command timeouts (ping)")});
    EXPECT_EQ(channel_.consecutiveTimeouts(), 0);
}

// The owner's scope goes while a timed-out read waits for its abort to land: the healthy tool is not taken for a
// frozen one, and the channel is free for the next command.
TEST_F(BridgeChannelTest, ACancelledOwnerDuringTheAbortWaitRestartsNothing)
{
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "left alone");
        host_.restarts.clear();
        tool_.writtenLines.clear();
        TaskScope owner(QStringLiteral("BridgeChannelTest"));
        bool ended = false;
        owner.start([this] { return channel_.send(readPassCommand(5'000), 1'000); },
                    [&](const Json&) { ended = true; });
        pass(1'000); // the read times out and its abort goes out
        ASSERT_EQ(tool_.writtenLines.size(), 2u);
        channel_.handleStdoutLine(QStringLiteral(R"({"status":"error","error":"timeout","message":"Read aborted"})"));
        pass(100);
        if (cancelled) {
            owner.cancel();
        }
        pass(400); // the rest of the abort wait; then the probe asks for the tool's status
        if (!cancelled) {
            ASSERT_EQ(tool_.writtenLines.size(), 3u);
            EXPECT_EQ(tool_.writtenLines.back(), QStringLiteral(R"({"cmd":"get_status"})"));
            channel_.handleStdoutLine(
                QStringLiteral(R"({"status":"ok","isPolling":false,"secondsSinceLastSuccess":3})"));
        }
        pass(2'000);
        EXPECT_EQ(ended, !cancelled);
        EXPECT_EQ(tool_.writtenLines.size(), cancelled ? 2u : 3u);
        EXPECT_TRUE(host_.restarts.isEmpty()) << host_.restarts.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(channel_.commandInProgress());
        EXPECT_FALSE(logText().contains(QStringLiteral("Liveness probe failed")));
    }
}

// A command the owner gives up on lets go of the channel: one waiting for its turn, or one waiting for its reply,
// whose late answer then answers nobody.
TEST_F(BridgeChannelTest, ACancelledCommandLetsGoOfTheChannel)
{
    TaskScope reading(QStringLiteral("read"));
    reading.start([this] { return channel_.send(readPassCommand(5'000), 60'000); }, [](const Json&) {});
    TaskScope refreshing(QStringLiteral("refresh"));
    bool refreshEnded = false;
    refreshing.start([this] { return channel_.send(cliCommand("refresh"), 5'000); },
                     [&](const Json&) { refreshEnded = true; });
    pass(100);
    refreshing.cancel();
    pass(6'000);
    EXPECT_FALSE(refreshEnded);
    EXPECT_TRUE(channel_.commandInProgress()); // the read still holds it

    reading.cancel();
    EXPECT_FALSE(channel_.commandInProgress());
    EXPECT_TRUE(channel_.discardsNextReply());
    channel_.handleStdoutLine(QStringLiteral(R"({"status":"error","error":"timeout","message":"Read aborted"})"));
    EXPECT_FALSE(channel_.discardsNextReply());
    const std::optional<Json>& list = send(cliCommand("list_readers"), 1'000);
    EXPECT_FALSE(list.has_value());
    channel_.handleStdoutLine(QStringLiteral(R"({"status":"ok","readers":["ACS ACR1552"]})"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(jsonString(*list, "status"), std::string("ok"));
}

} // namespace
} // namespace merovin
