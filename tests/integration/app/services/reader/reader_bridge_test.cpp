/*
 * Drives the reader bridge against a real tool process, with a JSON scenario that sets how the
 * tool replies, hangs, crashes or says too much. A test writes the scenario, makes a bridge,
 * initializes it and then checks results, the generation (which rises with a restart) and the
 * bridge's log. Tests with long waits hand the fake clock to makeBridge and run their tasks
 * through runTaskOn, which moves that clock while real replies come in; the others run in real
 * time. Parameterized tests take several kinds of faulty tool through one course. The last test
 * starts the tool without a bridge, to see it exit with its parent.
 */
#include "reader_bridge_fixture.h"

#include "app/services/reader/cli_commands.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <csignal>

namespace merovin::test {
namespace {

using ReaderBridge = ReaderBridgeFixture;

QCoro::Task<KestruneCliResult> readOnce(KestruneCliBridge* bridge)
{
    co_return co_await bridge->readPass();
}

TEST_F(ReaderBridge, HandshakeTakesTheReadyLineAndAFirstLineOfAnotherKindFailsTheStart)
{
    // legacyTiming is a string here and not a boolean, so it is left empty and logged as "?" while
    // the handshake still succeeds. The overrun 2500.0 is taken as the whole number 2500.
    writeScenario(R"({"ready": {"version": "2.1.0", "gitSha": "abc123", "legacyTiming": "no",
                                "readPassMaxOverrunMs": 2500.0}})");
    auto& bridge = makeBridge();
    ASSERT_TRUE(runTask(bridge.initialize()));
    EXPECT_TRUE(bridge.isInitialized());
    EXPECT_EQ(bridge.generation(), 1);
    // A newly started tool has none of the earlier settings, so the bridge asks to be configured
    // again after each start.
    EXPECT_TRUE(bridge.needsReconfiguration());
    EXPECT_EQ(bridge.cliInfo().version, QStringLiteral("2.1.0"));
    EXPECT_FALSE(bridge.cliInfo().legacyTiming.has_value());
    EXPECT_EQ(bridge.cliInfo().readPassMaxOverrunMs, 2500);
    EXPECT_GT(bridge.currentPid(), 0);
    EXPECT_TRUE(bridgeLog().contains(QStringLiteral("CLI ready: version=2.1.0, gitSha=abc123, legacyTiming=?")));
    // The tool was found in the application's folder.
    EXPECT_TRUE(bridgeLog().contains(QStringLiteral("Found CLI at: ")));

    runTask(bridge.dispose());
    // A well-formed line, but with a status other than ready. The same bridge object is started
    // again after its dispose().
    writeScenario(R"({"firstLine": {"status": "error", "error": "init_failed"}})");
    EXPECT_FALSE(runTask(bridge.initialize()));
    EXPECT_FALSE(bridge.isInitialized());
    EXPECT_TRUE(bridgeLog().contains(QStringLiteral("Did not receive ready message")));
    // A command on a bridge that is not initialized gets an error reply, not an exception.
    const Json reply = runTask(bridge.sendCommand(cliCommand("ping"), 5'000));
    EXPECT_EQ(jsonString(reply, "error"), std::string("not_initialized"));
}

TEST_F(ReaderBridge, ReadsOfEachKindBecomeResultsAndEvents)
{
    // The replies are used up in order, one for each read. The eighth read below finds none left,
    // waits out idleReadMs (100 ms) and ends as a timeout.
    writeScenario(R"({"idleReadMs": 100, "reads": [
        {"reply": {"status": "ok", "walletType": "apple", "payload": "pass-1", "timestamp": 17,
                   "records": [{"k": 1}, 5]}},
        {"reply": {"status": "ok", "walletType": "google", "payload": "smart-tap", "atr": "3B8F"}},
        {"reply": {"status": "ok", "walletType": "physical", "payload": "08A1B2C3"}},
        {"reply": {"status": "ok", "walletType": "physical", "payload": "04AABBCCDDEEFF", "isPhone": false}},
        {"reply": {"status": "error", "error": "user_intervention", "walletType": "apple"}},
        {"reply": {"status": "ok", "error": "timeout"}},
        {"reply": {"status": "error", "error": "apple_error", "message": "VasDecryptError at slot 1"}}
    ]})");
    auto& bridge = makeBridge();
    QSignalSpy events(&bridge, &KestruneCliBridge::readerEvent);
    ASSERT_TRUE(runTask(bridge.initialize()));

    const auto apple = runTask(readOnce(&bridge));
    EXPECT_TRUE(apple.ok);
    EXPECT_EQ(apple.walletType, QStringLiteral("apple"));
    EXPECT_EQ(apple.payload, QStringLiteral("pass-1"));
    EXPECT_EQ(apple.timestamp, 17);
    ASSERT_TRUE(apple.records.has_value());
    // The second record is the number 5. It becomes an empty object, so the records keep their
    // count and positions.
    EXPECT_EQ(apple.records->at(1), Json::object());
    EXPECT_FALSE(apple.isPhone);

    const auto google = runTask(readOnce(&bridge));
    EXPECT_TRUE(google.ok);
    EXPECT_EQ(google.atr, QStringLiteral("3B8F"));

    // 08A1B2C3 has four bytes and starts with 08, which ISO/IEC 14443-3 reserves for random UIDs.
    // The reply itself does not say whether it is a phone.
    const auto phone = runTask(readOnce(&bridge));
    EXPECT_TRUE(phone.ok);
    EXPECT_TRUE(phone.isPhone); // a random UID, classified by the bridge

    // Seven bytes, and the tool states that it is no phone.
    const auto card = runTask(readOnce(&bridge));
    EXPECT_TRUE(card.ok);
    EXPECT_FALSE(card.isPhone);

    const auto intervention = runTask(readOnce(&bridge));
    EXPECT_TRUE(intervention.isUserIntervention());
    EXPECT_EQ(classifyReadPassReply(intervention), ReadPassReplyKind::normalPoll);

    // The error outweighs the status: "ok" together with "timeout" is not a successful read, and
    // it counts as an ordinary empty poll.
    const auto okTimeout = runTask(readOnce(&bridge));
    EXPECT_FALSE(okTimeout.ok);
    EXPECT_EQ(classifyReadPassReply(okTimeout), ReadPassReplyKind::normalPoll);

    const auto vasError = runTask(readOnce(&bridge));
    EXPECT_EQ(classifyReadPassReply(vasError), ReadPassReplyKind::failure);

    const auto idle = runTask(readOnce(&bridge));
    EXPECT_TRUE(idle.isTimeout());
    // Gives events that are still queued time to reach the spy.
    drainFor(20);

    QStringList seen;
    for (const auto& arguments : events) {
        const auto event = arguments.at(0).value<CliReaderEvent>();
        // readEnded events are left out of the comparison. Six events remain for eight reads,
        // because neither the "ok" timeout nor the idle read adds one.
        if (event.kind != CliReaderEventKind::readEnded) {
            seen << event.toString();
        }
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("CliReaderEvent(read, apple)"),
                                 QStringLiteral("CliReaderEvent(read, google)"),
                                 QStringLiteral("CliReaderEvent(read, physical, phone)"),
                                 QStringLiteral("CliReaderEvent(read, physical)"),
                                 QStringLiteral("CliReaderEvent(userIntervention, apple)"),
                                 QStringLiteral("CliReaderEvent(vasProtocolError, apple_error:VasDecryptError)")}));
    // Payloads never reach the log.
    EXPECT_FALSE(bridgeLog().contains(QStringLiteral("pass-1")));
    // The log gives just the length: "pass-1" has six characters.
    EXPECT_TRUE(bridgeLog().contains(QStringLiteral("payload=<6c>")));
}

TEST_F(ReaderBridge, APresentedValueReachesTheWaitingRead)
{
    // The read has to stay open for 3 s, long enough for the wait of 400 ms and the start of a
    // second process.
    writeScenario(R"({"idleReadMs": 3000})");
    auto& bridge = makeBridge();
    ASSERT_TRUE(runTask(bridge.initialize()));
    std::optional<KestruneCliResult> result;
    // The coroutine reaches its captures through the closure object, so the closure has a name and
    // lives as long as the read. A temporary would be gone after the first suspension.
    auto reader = [&]() -> QCoro::Task<> { result = co_await bridge.readPass(); };
    reader();
    drainFor(400); // past the settle after the ready line
    QProcess tap;
    // A second run of the tool, which hands the value to the first. It inherits the control
    // socket's path from the environment that SetUp set.
    tap.start(binDirectory() + QStringLiteral("/kestrune_cli"),
              {QStringLiteral("--tap"), QStringLiteral("--google"), QStringLiteral("member-77")});
    ASSERT_TRUE(tap.waitForFinished(5'000));
    EXPECT_EQ(tap.exitCode(), 0) << tap.readAllStandardError().toStdString();
    // waitForFinished() blocks without running this thread's event loop, so the bridge handles the
    // reply only here. The loop allows at least 2 s.
    for (int i = 0; i < 100 && !result; ++i) {
        drainFor(20);
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->walletType, QStringLiteral("google"));
    EXPECT_EQ(result->payload, QStringLiteral("member-77"));
}

TEST_F(ReaderBridge, ACrashAnswersProcessDiedAndARestartBringsTheToolBack)
{
    // The first read makes the tool write to stderr and exit with code 3, without a reply.
    writeScenario(R"({"reads": [{"stderr": ["about to fail"], "exit": 3}]})");
    auto& bridge = makeBridge();
    int deaths = 0;
    bridge.onProcessDied = [&] { ++deaths; };
    ASSERT_TRUE(runTask(bridge.initialize()));
    const qint64 firstPid = bridge.currentPid();

    const auto result = runTask(readOnce(&bridge));
    EXPECT_EQ(result.error, QStringLiteral("process_died"));
    EXPECT_EQ(result.message, QStringLiteral("CLI process exited"));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(bridge.isInitialized());

    // Replaces the scenario before the restart, or the new process would exit at its first read
    // too.
    writeScenario(R"({"idleReadMs": 50})");
    ASSERT_TRUE(runTask(bridge.forceReinitialize(QStringLiteral("process died"))));
    EXPECT_EQ(bridge.generation(), 2);
    EXPECT_NE(bridge.currentPid(), firstPid);
    EXPECT_TRUE(bridge.needsReconfiguration());
    EXPECT_TRUE(runTask(readOnce(&bridge)).isTimeout());
    // The dead process is no longer listed; the running one is the only entry.
    EXPECT_EQ(bridge.startedPids(), QList<qint64>{bridge.currentPid()});
}

TEST_F(ReaderBridge, ARefreshPreemptsARunningReadThroughAbort)
{
    // Left alone, the read would wait 4 s, so an earlier end can only come from the abort.
    writeScenario(R"({"idleReadMs": 4000})");
    auto& bridge = makeBridge();
    ASSERT_TRUE(runTask(bridge.initialize()));
    std::optional<KestruneCliResult> read;
    auto reader = [&]() -> QCoro::Task<> { read = co_await bridge.readPass(); };
    reader();
    drainFor(400); // past the settle after the ready line
    ASSERT_TRUE(bridge.commandInProgress());

    EXPECT_TRUE(runTask(bridge.refresh()));
    // refresh() needs the channel, so the read has ended by the time it returns. An aborted read
    // counts as a timeout and not as a failure.
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->isTimeout());
    EXPECT_EQ(read->message, QStringLiteral("Read aborted"));
    const QString log = bridgeLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Abort sent to make way for refresh")));
    EXPECT_TRUE(log.contains(QStringLiteral("Channel came free for refresh after ")));
}

TEST_F(ReaderBridge, TheLivenessProbeIsAnsweredWhileAReadWaits)
{
    writeScenario(R"({"idleReadMs": 1500, "status": {"parked": true}})");
    auto& bridge = makeBridge();
    ASSERT_TRUE(runTask(bridge.initialize()));
    std::optional<KestruneCliResult> read;
    auto reader = [&]() -> QCoro::Task<> { read = co_await bridge.readPass(); };
    reader();
    drainFor(400); // past the settle after the ready line

    // The probe has its own limit of 2 s and does not wait for the read to give up the channel.
    const auto status = runTask(bridge.probeStatus(2'000));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(jsonBool(*status, "isPolling"), true);
    EXPECT_FALSE(read.has_value()); // the read still waits for its own answer
    // The parked flag from the status reply is kept by the bridge and can be asked for afterwards.
    EXPECT_TRUE(bridge.isCardParked());

    // Up to 150 rounds of 20 ms, at least 3 s, for a read that idles for 1.5 s.
    for (int i = 0; i < 150 && !read; ++i) {
        drainFor(20);
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->isTimeout());
}

TEST_F(ReaderBridge, ABusyCascadeEndsInASoftRefresh)
{
    // 200 busy replies are more than the loop below can use up, so the change of error comes from
    // the bridge and not from the end of the scenario.
    writeScenario(R"({"reads": [{"reply": {"status": "error", "error": "reader_busy"}, "repeat": 200}]})");
    auto& bridge = makeBridge(&fake_);
    ASSERT_TRUE(runTaskOn(bridge.initialize()));
    std::optional<KestruneCliResult> last;
    int polls = 0;
    // Stops at the first answer that is not reader_busy. The bound of 150 ends the test if the
    // recovery never comes, and the checks below then fail on the last busy reply.
    for (; polls < 150; ++polls) {
        last = runTaskOn(bridge.readPass());
        if (last->error != QStringLiteral("reader_busy")) {
            break;
        }
    }
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->error, QStringLiteral("cooldown"));
    EXPECT_EQ(last->message, QStringLiteral("Recovered via soft refresh"));
    // About 30 s of waited-out immediate busy answers, then ten counted ones.
    EXPECT_GE(polls, 35);
    const QString log = bridgeLog();
    EXPECT_TRUE(
        log.contains(QStringLiteral("readPass: immediate reader_busy #1 — waiting 1000ms for the running read")));
    EXPECT_TRUE(log.contains(QStringLiteral("counting toward recovery")));
    EXPECT_TRUE(log.contains(QStringLiteral("readPass: busy response #10")));
    EXPECT_TRUE(log.contains(QStringLiteral("busy cascade cleared without process restart")));
    // Still the first process: the cascade ended without a restart.
    EXPECT_EQ(bridge.generation(), 1);
}

TEST_F(ReaderBridge, ThreeTimeoutsRestartThroughTheGateOnceTheScanVetoLifts)
{
    // Three reads get no answer at all, and the reader's overrun is set to 1 ms.
    writeScenario(R"({"ready": {"readPassMaxOverrunMs": 1}, "idleReadMs": 50,
                      "reads": [{"hang": true, "repeat": 3}]})");
    auto& bridge = makeBridge(&fake_);
    std::optional<QString> veto = QStringLiteral("a scan is being handled");
    // The bridge asks through this function whether it may restart. It refers to the local
    // variable, so clearing that variable later lifts the veto.
    bridge.scanVeto = [&] { return veto; };
    ASSERT_TRUE(runTaskOn(bridge.initialize()));

    // noReply tells a tool that stayed silent from one that answered with a timeout; isTimeout()
    // is true for both.
    for (int i = 0; i < 3; ++i) {
        const auto result = runTaskOn(bridge.readPass());
        EXPECT_TRUE(result.noReply);
        EXPECT_TRUE(result.isTimeout());
    }
    // Lets fake time pass after the third timeout, so that the restart is attempted and put off.
    // The generation stays at 1.
    runTaskOn(fake_.sleep(100));
    EXPECT_EQ(bridge.generation(), 1);
    QString log = bridgeLog();
    EXPECT_TRUE(log.contains(QStringLiteral("No reply to read_pass within 13000ms")));
    EXPECT_TRUE(log.contains(QStringLiteral("Inline restart deferred: a scan is being handled (reason=3 consecutive "
                                            "command timeouts (read_pass))")));

    veto.reset();
    // The deferred restart happens inside this read. Its answer is "restarting", so the caller has
    // to ask again to get a real read.
    const auto restarted = runTaskOn(bridge.readPass());
    EXPECT_EQ(restarted.error, QStringLiteral("restarting"));
    EXPECT_EQ(restarted.message, QStringLiteral("CLI restarted after a deferred restart"));
    EXPECT_EQ(bridge.generation(), 2);
    EXPECT_TRUE(bridge.isInitialized());
    EXPECT_TRUE(runTaskOn(bridge.readPass()).isTimeout());
}

// Gone, or left as a zombie for a parent that does not reap it.
bool processRuns(qint64 pid)
{
    // Without a stat file, the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    // The second field is the process name in parentheses, which may itself hold spaces or a
    // closing one, so the search starts from the end. In "812 (sleep) S 1" the state letter S is
    // two characters after the last parenthesis; Z marks a zombie.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) != "Z";
}

// One way for the tool to hang and what the bridge has to do about it. The name becomes part of
// the test's name, where gtest accepts only letters, digits and underscores.
struct HungTool {
    const char* name;
    const char* scenario;
    bool frozen;       // stopped outright: not even its status answers
    int timedOutReads; // before the tool starts again (three without these bounds)
    const char* logged;
};

class ReaderBridgeHungRead : public ReaderBridgeFixture, public ::testing::WithParamInterface<HungTool> {};

// A frozen tool starts again at the first read that times out, one stuck in a read at the second, not the third.
TEST_P(ReaderBridgeHungRead, TheToolStartsAgainBeforeAThirdTimeOut)
{
    writeScenario(GetParam().scenario);
    auto& bridge = makeBridge(&fake_);
    ASSERT_TRUE(runTaskOn(bridge.initialize()));
    // Kept because currentPid() names the new process after the restart, while the check at the
    // end is about the old one.
    const qint64 tool = bridge.currentPid();
    // SIGSTOP cannot be caught or ignored: the process stays and its pipes remain open, but it
    // answers nothing. SIGTERM would stay pending while it is stopped, so a plain SIGTERM is not
    // enough to end it.
    if (GetParam().frozen) {
        ::kill(static_cast<pid_t>(tool), SIGSTOP);
    }
    for (int i = 0; i < GetParam().timedOutReads; ++i) {
        // Checked before each read, so a restart that comes earlier than expected fails the test
        // as well.
        EXPECT_EQ(bridge.generation(), 1);
        EXPECT_TRUE(runTaskOn(bridge.readPass()).noReply);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // No task is running that would move the fake clock, so the condition moves it by 50
            // ms at each check. The limit of 20 s is real time.
            fake_.advance(50);
            return bridge.generation() == 2 && bridge.isInitialized();
        },
        20'000))
        << bridgeLog().toStdString();
    EXPECT_TRUE(bridgeLog().contains(QString::fromLatin1(GetParam().logged))) << bridgeLog().toStdString();
    EXPECT_FALSE(processRuns(tool));
}

// The scenario of "Frozen" is that of a healthy tool; its hang comes from the signal in the test.
INSTANTIATE_TEST_SUITE_P(Tools, ReaderBridgeHungRead,
                         ::testing::Values(HungTool{"StuckInItsRead",
                                                    R"({"reads": [{"hang": true, "ignoreAbort": true}]})", false, 2,
                                                    "read_pass still running after its abort, restarting the tool"},
                                           HungTool{"Frozen", R"({"idleReadMs": 100})", true, 1,
                                                    "no status after a read_pass timeout, restarting the tool"}),
                         [](const ::testing::TestParamInfo<HungTool>& info) { return std::string(info.param.name); });

// One case of a surplus reply. The first command gets its own reply and the extra one follows it,
// to arrive while the second command waits.
struct ExtraReply {
    const char* name;
    const char* scenario;
    const char* first; // the command whose step sends one reply too many
    const char* second;
};

class ReaderBridgeOutOfStep : public ReaderBridgeFixture, public ::testing::WithParamInterface<ExtraReply> {};

Json commandNamed(const char* cmd)
{
    // read_pass has its own builder, which takes a timeout; the others need nothing but their
    // name. The string_view makes this a comparison of the text and not of the pointers.
    return std::string_view(cmd) == "read_pass" ? readPassCommand(5'000) : cliCommand(cmd);
}

// A tool that sends one reply too many: the command after it gets a reply that cannot be its own, the channel
// counts as out of step, and the tool starts again, in step.
TEST_P(ReaderBridgeOutOfStep, TheNextCommandIsRefusedAndTheToolStartsAgainInStep)
{
    writeScenario(GetParam().scenario);
    auto& bridge = makeBridge();
    ASSERT_TRUE(runTask(bridge.initialize()));
    const Json first = runTask(bridge.sendCommand(commandNamed(GetParam().first), 5'000));
    // The first command must come through in step, or the test would not be about the one after
    // it.
    ASSERT_NE(jsonString(first, "error"), std::string("out_of_step")) << first.dump();
    const Json second = runTask(bridge.sendCommand(commandNamed(GetParam().second), 5'000));
    EXPECT_EQ(jsonString(second, "error"), std::string("out_of_step")) << second.dump();
    // The restart runs by itself after the refusal, so it is waited for in real time, up to 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.generation() == 2 && bridge.isInitialized(); }, 10'000))
        << bridgeLog().toStdString();
    // The new process has to match commands and replies again. The 5 s limit leaves room for the 1
    // s delay that two of the scenarios put on this command.
    const Json again = runTask(bridge.sendCommand(cliCommand("list_readers"), 5'000));
    EXPECT_EQ(jsonString(again, "status"), std::string("ok")) << again.dump();
    EXPECT_TRUE(bridgeLog().contains(QStringLiteral("channel out of step: ") + QString::fromLatin1(GetParam().second) +
                                     QStringLiteral(" got the reply of another command")))
        << bridgeLog().toStdString();
}

// In each case the extra reply comes 200 ms after the first command's own, while the second
// command's answer takes 1000 ms. The extra line is therefore the first thing the waiting command
// sees, about 800 ms ahead of its real answer. The three cases differ in which kind of reply meets
// which command.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReaderBridgeOutOfStep,
    ::testing::Values(ExtraReply{"AReadToTheReaderList", R"({"idleReadMs": 50, "commands": {
            "get_reader_info": [{"extraReply": {"status": "ok", "walletType": "apple", "payload": "ghost"},
                                 "extraDelayMs": 200}],
            "list_readers": [{"delayMs": 1000}]}})",
                                 "get_reader_info", "list_readers"},
                      ExtraReply{"AnEmptyPollToTheReaderList", R"({"idleReadMs": 50,
            "reads": [{"reply": {"status": "error", "error": "timeout"},
                       "extraReply": {"status": "error", "error": "timeout", "message": "No card presented"},
                       "extraDelayMs": 200}],
            "commands": {"list_readers": [{"delayMs": 1000}]}})",
                                 "read_pass", "list_readers"},
                      ExtraReply{"AHeartbeatToARead",
                                 R"({"reads": [{"delayMs": 1000, "reply": {"status": "error", "error": "timeout"}}],
            "commands": {"heartbeat": [{"extraReply": {"status": "ok", "uptimeHours": 1.0, "ltpkNvmWrites": 0,
                                                       "ltpkNvmSkips": 0}, "extraDelayMs": 200}]}})",
                                 "heartbeat", "read_pass"}),
    [](const ::testing::TestParamInfo<ExtraReply>& info) { return std::string(info.param.name); });

// A tool that does not end when asked, and which of the bridge's two ways of ending it is used.
struct StubbornTool {
    const char* name;
    const char* scenario;
    bool endedByTheApplicationsExit; // else by dispose()
};

class ReaderBridgeEndsTheTool : public ReaderBridgeFixture, public ::testing::WithParamInterface<StubbornTool> {
protected:
    // Finds the pid of the tool's child in the tool's own log. It is 0 until that line has been
    // written, which is what the test polls for.
    qint64 childPid()
    {
        QFile file(folder_.filePath(QStringLiteral("kestrune_cli.log")));
        const QString log = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        const auto match = QRegularExpression(QStringLiteral("child pid (\\d+)")).match(log);
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }
};

// Neither the tool nor what it started outlives the bridge's end: SIGTERM to the group, a kill after the grace.
TEST_P(ReaderBridgeEndsTheTool, NothingItStartedIsLeftRunning)
{
    writeScenario(GetParam().scenario);
    auto& bridge = makeBridge();
    ASSERT_TRUE(runTask(bridge.initialize()));
    const qint64 tool = bridge.currentPid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return childPid() != 0; }, 5'000));
    const qint64 child = childPid();
    // Both have to be running at this point, or the check at the end would hold without the bridge
    // having ended anything.
    ASSERT_TRUE(processRuns(tool));
    ASSERT_TRUE(processRuns(child));
    if (GetParam().endedByTheApplicationsExit) {
        // A plain call with nothing to await, where dispose() is a task that is run to its end.
        bridge.endToolsNow();
    } else {
        runTask(bridge.dispose());
    }
    // The processes may still be on their way out when the call returns, so both are polled, for
    // up to 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processRuns(tool) && !processRuns(child); }, 5'000))
        << bridgeLog().toStdString();
}

// All three scenarios start a child and ignore SIGTERM. ignoreQuit adds a tool that does not leave
// on request, once for each way of ending it.
INSTANTIATE_TEST_SUITE_P(
    Tools, ReaderBridgeEndsTheTool,
    ::testing::Values(StubbornTool{"QuitsButItsChildIgnoresTerminate", R"({"ignoreTerm": true, "child": true})", false},
                      StubbornTool{"IgnoresQuitAndTerminate",
                                   R"({"ignoreTerm": true, "ignoreQuit": true, "child": true})", false},
                      StubbornTool{"IgnoresQuitAndTerminateAtTheApplicationsExit",
                                   R"({"ignoreTerm": true, "ignoreQuit": true, "child": true})", true}),
    [](const ::testing::TestParamInfo<StubbornTool>& info) { return std::string(info.param.name); });

// The peak resident size of this process in KiB since the last reset (resetPeakResident).
qint64 peakResidentKb()
{
    // Gives 0 if the file cannot be opened or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // From "VmHWM:     5120 kB" the cut after six characters and the trim leave "5120 kB",
            // and the part before the space gives 5120.
            return line.mid(6).trimmed().split(' ').front().toLongLong();
        }
    }
    return 0;
}

// On Linux, writing 5 to clear_refs sets the peak back to the present resident size, so a later
// reading covers just what came after.
void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// A runaway line is refused without holding it: memory stays bounded, and the reply after it is read.
TEST_F(ReaderBridge, ALineOfAHundredMegabytesIsRefusedAndTheReplyAfterItArrives)
{
    writeScenario(R"({"reads": [{"lineBytes": 100000000,
                                 "reply": {"status": "ok", "walletType": "apple", "payload": "pass-after"}}]})");
    auto& bridge = makeBridge();
    ASSERT_TRUE(runTask(bridge.initialize()));
    // The reset comes before the first reading. Otherwise a higher peak from an earlier test could
    // hide what this read adds.
    resetPeakResident();
    const qint64 before = peakResidentKb();
    // This bridge has no fake clock, so runTaskOn passes the task straight to runTask.
    const KestruneCliResult read = runTaskOn(bridge.readPass());
    EXPECT_TRUE(read.ok) << bridgeLog().toStdString();
    EXPECT_EQ(read.payload, QStringLiteral("pass-after"));
    // The limit is 32 MiB. The line has 100000000 bytes, about 97656 KiB, so holding even half of
    // it would go over.
    EXPECT_LT(peakResidentKb() - before, 32 * 1024);
    EXPECT_TRUE(bridgeLog().contains(QStringLiteral("stdout line over %1 bytes refused").arg(kChildLineLimit)));
}

TEST(ReaderTool, ExitsWhenItsParentIsGone)
{
    QProcess parent;
    // This process plays the parent: the tool is told its pid, although the test itself starts the
    // tool.
    parent.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(parent.waitForStarted());
    QTemporaryDir folder;
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // This test has no fixture, so it sets its own socket and log paths. They go to the tool's
    // environment alone and leave that of the test process as it is.
    environment.insert(QStringLiteral("KESTRUNE_CONTROL_SOCKET"), folder.filePath(QStringLiteral("s.sock")));
    environment.insert(QStringLiteral("KESTRUNE_CLI_LOG"), folder.filePath(QStringLiteral("tool.log")));
    environment.remove(QStringLiteral("KESTRUNE_SCENARIO"));
    tool.setProcessEnvironment(environment);
    tool.start(binDirectory() + QStringLiteral("/kestrune_cli"),
               {QStringLiteral("--parent-pid=") + QString::number(parent.processId())});
    // The tool has to be up before the parent is killed, so that its exit is a response to that.
    ASSERT_TRUE(tool.waitForReadyRead(5'000));
    EXPECT_TRUE(tool.readLine().startsWith("{\"status\":\"ready\""));
    parent.kill();
    // Also reaps the process. Until then a killed child remains as a zombie and its pid still
    // exists.
    parent.waitForFinished();
    EXPECT_TRUE(tool.waitForFinished(5'000));
    // Exit code 0 shows that the tool left in an orderly way and did not crash.
    EXPECT_EQ(tool.exitCode(), 0);
}

} // namespace
} // namespace merovin::test
