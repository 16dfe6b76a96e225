/*
 * Tests the process layer from the bottom up: LineSplitter on raw bytes, QtChildProcess with real
 * programs such as cat, sh and sleep, then the one-shot helpers runProcess and
 * startDetachedProcess. Recorder gathers the lines and the exit that a child signals. Waits have a
 * time limit and run the event loop, because output and exit arrive as events. Children that would
 * sleep for long are ended by a signal, a time limit or the destructor.
 */
#include "platform/process/line_splitter.h"
#include "platform/process/process_ids.h"
#include "platform/process/qt_child_process.h"
#include "platform/process/run_process.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace merovin {
namespace {

// Collects what a child prints, and how it ends.
struct Recorder {
    explicit Recorder(ChildProcess& process)
    {
        QObject::connect(&process, &ChildProcess::standardOutputLine, [this](const QString& l) { out << l; });
        QObject::connect(&process, &ChildProcess::standardErrorLine, [this](const QString& l) { err << l; });
        QObject::connect(&process, &ChildProcess::exited, [this](ProcessExit e) { exit = e; });
    }
    QStringList out;
    QStringList err;
    // Empty until the exit is signalled, which tells "still running" from an exit with code 0.
    std::optional<ProcessExit> exit;
};

TEST(LineSplitterTest, LinesSplitAcrossChunksComeOutWhole)
{
    const QByteArray stream = QString("first\r\nsecond ž€\n\nlast").toUtf8();
    // Trying each cut puts one between "\r" and "\n" and others inside the bytes of "ž" and "€". A
    // splitter that decoded chunk by chunk would damage those characters.
    for (int cut = 0; cut <= stream.size(); ++cut) {
        LineSplitter splitter;
        QStringList lines = splitter.feed(stream.left(cut));
        lines += splitter.feed(stream.mid(cut));
        lines += splitter.finish();
        EXPECT_EQ(lines, (QStringList{"first", "second ž€", "", "last"})) << cut;
    }
}

// Refused lines of every shape, wherever the chunks cut the stream: the lines around them come out whole.
TEST(LineSplitterTest, LinesOverTheLimitAreRefusedAndTheStreamGoesOn)
{
    const QByteArray stream = QByteArray("ok1\n") + QByteArray(9, 'x') + "\nfull8789\n" + QByteArray(30, 'y') +
                              "\n\nlast" + QByteArray(6, 'z');
    for (int cut = 0; cut <= stream.size(); ++cut) {
        // With a limit of 8, "full8789" just fits. The runs of 9 and 30 are refused, and so is the
        // unfinished last line of 4 + 6 = 10 characters, which makes three.
        LineSplitter splitter(8);
        QStringList lines = splitter.feed(stream.left(cut));
        lines += splitter.feed(stream.mid(cut));
        lines += splitter.finish();
        EXPECT_EQ(lines, (QStringList{"ok1", "full8789", ""})) << cut;
        EXPECT_EQ(splitter.takeRefused(), 3) << cut;
        // Taking the count also resets it, so a second call finds nothing.
        EXPECT_EQ(splitter.takeRefused(), 0);
    }
}

TEST(ChildProcessTest, ALineOverTheLimitIsRefusedAndTheNextOneArrives)
{
    QtChildProcess process;
    Recorder recorder(process);
    int refused = 0;
    QObject::connect(&process, &ChildProcess::lineRefused, [&](bool standardError) {
        EXPECT_FALSE(standardError);
        ++refused;
    });
    ASSERT_TRUE(test::runTask(process.start("cat", {})));
    // The limit does not apply to writing: the line goes out and is refused when cat sends it
    // back.
    EXPECT_TRUE(process.writeLine(QString(kChildLineLimit + 1, QLatin1Char('x'))));
    EXPECT_TRUE(process.writeLine("after"));
    EXPECT_TRUE(test::runTask(process.flush(5000)));
    // Waiting for the second line is enough, because the refused one comes before it in the same
    // stream.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.out.isEmpty(); }, 5000));
    EXPECT_EQ(recorder.out, QStringList{"after"});
    EXPECT_EQ(refused, 1);
    process.kill();
    EXPECT_TRUE(test::runTask(process.waitForExit(5000)));
}

// Gone, or left as a zombie for a parent that does not reap it.
bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray text = stat.readAll();
    // The line has the form "42 (sleep) S 1 ...". The name may itself contain a parenthesis, so
    // the last one is sought, and two characters on is the state letter, here "S". "Z" marks a
    // zombie.
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) != "Z";
}

// What the child started ends with it: on terminate(), and on kill() when the group ignores SIGTERM.
TEST(ChildProcessTest, TerminateAndKillReachWhatTheChildStarted)
{
    for (const bool ignoresTerminate : {false, true}) {
        QtChildProcess process;
        Recorder recorder(process);
        // The shell prints the id of its background sleep and then waits, so both stay alive. A
        // signal ignored through trap stays ignored in programs the shell starts, so in the second
        // round the sleep ignores SIGTERM too.
        const QString script = QStringLiteral("%1 sleep 300 & echo $!; wait")
                                   .arg(ignoresTerminate ? QStringLiteral("trap '' TERM;") : QString());
        ASSERT_TRUE(test::runTask(process.start("sh", {"-c", script})));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.out.isEmpty(); }, 5000));
        const qint64 started = recorder.out.first().toLongLong();
        ASSERT_TRUE(processRuns(started));

        process.terminate();
        if (ignoresTerminate) {
            // Shows that terminate() had no effect on the group, so the end seen below is the work
            // of kill().
            EXPECT_FALSE(test::runTask(process.waitForExit(300)));
            EXPECT_TRUE(processRuns(started));
            process.kill();
        }
        EXPECT_TRUE(test::runTask(process.waitForExit(5000))) << ignoresTerminate;
        // The exit reported above is the shell's. The sleep is a separate process and may
        // disappear a little later, hence the polling.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !processRuns(started); }, 5000)) << ignoresTerminate;
    }
}

TEST(ChildProcessTest, EchoesLinesThroughCat)
{
    QtChildProcess process;
    Recorder recorder(process);
    ASSERT_TRUE(QCoro::waitFor(process.start("cat", {})));
    EXPECT_GT(process.processId(), 0);
    EXPECT_TRUE(process.writeLine(R"({"cmd":"ping","text":"ž"})"));
    EXPECT_TRUE(process.writeLine("second"));
    EXPECT_TRUE(QCoro::waitFor(process.flush(2000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.out.size() == 2; }, 5000));
    EXPECT_EQ(recorder.out, (QStringList{R"({"cmd":"ping","text":"ž"})", "second"}));

    process.kill();
    EXPECT_TRUE(QCoro::waitFor(process.waitForExit(5000)));
    ASSERT_TRUE(recorder.exit);
    // An end by signal counts as a crash, unlike an exit with a code, even when the kill was asked
    // for.
    EXPECT_TRUE(recorder.exit->crashed);
    EXPECT_FALSE(process.isRunning());
    EXPECT_FALSE(process.writeLine("after the end"));
}

TEST(ChildProcessTest, StandardErrorExitCodeAndUnfinishedLastLine)
{
    QtChildProcess process;
    Recorder recorder(process);
    // The spies are attached before the start, so that a stream closing early is not missed.
    QSignalSpy outClosed(&process, &ChildProcess::standardOutputClosed);
    QSignalSpy errClosed(&process, &ChildProcess::standardErrorClosed);
    ASSERT_TRUE(QCoro::waitFor(
        process.start("sh", {"-c", "echo out; echo 'diag one' >&2; printf 'diag two' >&2; printf tail; exit 3"})));
    ASSERT_TRUE(QCoro::waitFor(process.waitForExit(5000)));
    // "tail" has no newline and is still delivered, and by the time waitForExit finishes the
    // output has been passed on completely.
    EXPECT_EQ(recorder.out, (QStringList{"out", "tail"}));
    EXPECT_EQ(recorder.err, (QStringList{"diag one", "diag two"}));
    ASSERT_TRUE(recorder.exit);
    EXPECT_EQ(recorder.exit->exitCode, 3);
    EXPECT_FALSE(recorder.exit->crashed);
    EXPECT_EQ(outClosed.count(), 1);
    EXPECT_EQ(errClosed.count(), 1);
}

TEST(ChildProcessTest, WorkingDirectoryAndLiteralArguments)
{
    QTemporaryDir dir;
    QtChildProcess process;
    Recorder recorder(process);
    const QStringList arguments{"--parent-pid=12", "two words", R"("quoted" 'single')", "$HOME;rm -rf x", "*"};
    // The word after the script becomes $0, so "$@" starts at the first real argument. The
    // brackets show where each one begins and ends, and a second round of shell parsing would
    // expand "$HOME" and "*".
    ASSERT_TRUE(QCoro::waitFor(process.start(
        "sh", QStringList{"-c", R"(pwd; for a in "$@"; do echo "[$a]"; done)", "sh"} + arguments, dir.path())));
    ASSERT_TRUE(QCoro::waitFor(process.waitForExit(5000)));
    // The temporary folder may be reached through a link, so the resolved path is expected from
    // pwd.
    QStringList expected{QFileInfo(dir.path()).canonicalFilePath()};
    for (const QString& argument : arguments) {
        expected << "[" + argument + "]";
    }
    EXPECT_EQ(recorder.out, expected);
}

#ifdef Q_OS_UNIX
TEST(ChildProcessTest, DestroyingKillsARunningChildWithoutWaiting)
{
    pid_t pid = 0;
    {
        QtChildProcess process;
        ASSERT_TRUE(QCoro::waitFor(process.start("sleep", {"30"})));
        // Read while the object lives, because the id is needed after its destruction.
        pid = static_cast<pid_t>(process.processId());
    }
    // Id 0 would make kill() address the test's own process group, which exists, so the wait below
    // would run into its limit.
    ASSERT_GT(pid, 0);
    // Signal 0 only asks whether the process still exists.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid, 0) != 0; }, 5000));
}
#endif

TEST(ChildProcessTest, MissingProgramFailsToStart)
{
    QtChildProcess process;
    EXPECT_FALSE(QCoro::waitFor(process.start("/nonexistent/program", {})));
    EXPECT_FALSE(process.errorString().isEmpty());
    EXPECT_FALSE(process.isRunning());
    // A child that never started has nothing to wait for, so this reports success and not a
    // timeout.
    EXPECT_TRUE(QCoro::waitFor(process.waitForExit(100)));
}

TEST(ChildProcessTest, WaitForExitTimesOutWhileTheChildRuns)
{
    QtChildProcess process;
    ASSERT_TRUE(QCoro::waitFor(process.start("sleep", {"30"})));
    // Running out of time just returns false and leaves the child alone: it is still there to be
    // killed by id below.
    EXPECT_FALSE(QCoro::waitFor(process.waitForExit(30)));
    // Killing by id, as for an orphan.
    std::string error;
    EXPECT_TRUE(killProcessById(process.processId(), &error)) << error;
    EXPECT_TRUE(QCoro::waitFor(process.waitForExit(5000)));
    // On POSIX systems id 0 means the caller's own process group, so it has to be refused and not
    // passed on.
    EXPECT_FALSE(killProcessById(0));
    EXPECT_GT(currentProcessId(), 0);
}

TEST(RunProcessTest, CollectsOutputAndExitCode)
{
    QTemporaryDir dir;
    // The options are the working folder, the time limit in milliseconds and the input. cat ends
    // when its input is closed, so the later commands run only if runProcess closes it after
    // writing.
    const ProcessRunResult result = QCoro::waitFor(
        runProcess("sh", {"-c", "cat; pwd; echo err >&2; exit 4", "sh"}, {dir.path(), 5000, "from stdin\n"}));
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.standardOutput, "from stdin\n" + QFileInfo(dir.path()).canonicalFilePath() + "\n");
    EXPECT_EQ(result.standardError, "err\n");

    EXPECT_TRUE(QCoro::waitFor(runProcess("true", {})).succeeded());
}

TEST(RunProcessTest, TimeLimitKillsAndMissingProgramIsReported)
{
    const ProcessRunResult slow = QCoro::waitFor(runProcess("sh", {"-c", "echo started; sleep 30"}, {{}, 200, {}}));
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.succeeded());
    // What the child printed before it was killed is kept in the result.
    EXPECT_EQ(slow.standardOutput, "started\n");

    const ProcessRunResult missing = QCoro::waitFor(runProcess("/nonexistent/program", {}));
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.errorString.isEmpty());
}

TEST(RunProcessTest, DetachedProcessRunsOnItsOwn)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("marker file");
    QString error;
    // The marker path travels as $1 and is quoted in the script, because its name contains a
    // space.
    const auto pid = startDetachedProcess("sh", {"-c", "echo done > \"$1\"", "sh", marker}, dir.path(), &error);
    ASSERT_TRUE(pid) << error.toStdString();
    EXPECT_GT(*pid, 0);
    // Nothing reports the end of a detached process, so the test polls for the file it creates.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 5000));

    EXPECT_FALSE(startDetachedProcess("/nonexistent/program", {}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace merovin
