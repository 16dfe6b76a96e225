/*
 * Starts the built program as a child process and judges its start-up by the log files it writes.
 * SetUp makes temporary folders, start points the program's environment at them, and
 * waitForStartup polls both logs until the start-up is over. Only then do the tests read the logs
 * through steps, which strips the time stamps, and compare them with expectedSteps by way of
 * expectSteps. Starts within one test share the folders, so a later one meets the running instance
 * or the logs that the earlier one left.
 */
#include "merovin_version.h"
#include "tests/support/log_lines.h"
#include "tests/support/test_paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Runs the real program with its own data, runtime and settings folders.
class AppStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        for (const char* name : {"local", "runtime", "config", "data"}) {
            ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(name)));
        }
        // The XDG base directory rules ask for a runtime folder that only its owner can use, mode
        // 0700.
        QFile::setPermissions(dir("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program_ = QDir(merovin::test::binDirectory()).filePath(QStringLiteral("merovin"));
        ASSERT_TRUE(QFileInfo(program_).isExecutable()) << "build the merovin target first";
    }

    // Ends what still runs, by a polite request first and by kill after 5 s, so that the children
    // are gone before root_ deletes their folders.
    void TearDown() override
    {
        for (auto& process : processes_) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
    }

    QString dir(const char* name) const { return QDir(root_.path()).filePath(QString::fromLatin1(name)); }
    // The program logs to Merovin under LOCALAPPDATA, which start sets to the `local` folder.
    QString logFolder() const { return QDir(dir("local")).filePath(QStringLiteral("Merovin")); }
    QString logPath(const QString& name) const { return QDir(logFolder()).filePath(name); }

    // The fixture owns the process. The returned pointer stays valid until the fixture goes, since
    // the vector moves only the unique_ptrs as it grows. `zone` reaches the program as TZ, and its
    // log is expected to name that zone.
    QProcess* start(const QStringList& arguments, const QByteArray& zone = "Europe/Zagreb")
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LOCALAPPDATA"), dir("local"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir("runtime"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir("data"));
        env.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
        process->setProcessEnvironment(env);
        process->start(program_, arguments);
        // An ASSERT needs a function returning void, so a failed start is only recorded here and
        // the pointer is returned all the same.
        EXPECT_TRUE(process->waitForStarted(10000));
        processes_.push_back(std::move(process));
        return processes_.back().get();
    }

    QStringList lines(const QString& name) const { return merovin::test::readLogLines(logPath(name)); }

    // Waits (in real time, at most 20 s) until the file holds a line ending in `text`.
    bool waitForLine(const QString& name, const QString& text) const
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            for (const QString& line : lines(name)) {
                if (line.endsWith(text)) {
                    return true;
                }
            }
            QThread::msleep(50);
        }
        return false;
    }

    // Waits for the end of the start-up in both logs, and for the cache's opening, which may come after it.
    bool waitForStartup() const
    {
        // The leading bracket ties the text to the start of the message, just after the time stamp
        // or the tag. The waits run one after the other, each with its own 20 s, and the first to
        // fail ends the chain.
        return waitForLine(QStringLiteral("startup.log"), QStringLiteral("] Startup complete")) &&
               waitForLine(QStringLiteral("startup.log"), QStringLiteral("] Firestore cache opened")) &&
               waitForLine(QStringLiteral("merovin.log"), QStringLiteral("] [Startup] Startup complete")) &&
               waitForLine(QStringLiteral("merovin.log"), QStringLiteral("] [Startup] Firestore cache opened"));
    }

    // The lines after the three header lines, each checked for its timestamp and then without it.
    QStringList steps(const QString& name, const QString& offset) const
    {
        // Group 2 is the UTC offset inside the stamp and group 3 the message:
        // "[2026-01-05T10:00:00.123+00:00] Window shown" gives "+00:00" and "Window shown".
        static const QRegularExpression stamp(
            QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}([+-]\\d\\d:\\d\\d))\\] (.*)$"));
        QStringList result;
        for (const QString& line : lines(name).mid(3)) {
            const auto match = stamp.match(line);
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            EXPECT_EQ(match.captured(2), offset) << line.toStdString();
            // A line that does not match adds an empty string, so the others keep their places.
            result.append(match.captured(3));
        }
        return result;
    }

    // A failed ASSERT leaves only this helper, not the calling test; the size check guards the
    // reads of all[0] to all[2].
    void expectHeader(const QString& name) const
    {
        const QStringList all = lines(name);
        ASSERT_GE(all.size(), 3);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^=== Merovin log — \\S+ — dir: (.+) ===$")).match(all[0]).hasMatch())
            << all[0].toStdString();
        EXPECT_TRUE(all[0].endsWith(QStringLiteral(" — dir: ") + logFolder() + QStringLiteral(" ===")));
        const QString version = QStringLiteral("Merovin ") + QStringLiteral(MEROVIN_VERSION) + QLatin1Char('+') +
                                QStringLiteral(MEROVIN_BUILD_NUMBER) + QStringLiteral(" (");
        EXPECT_TRUE(all[1].startsWith(version)) << all[1].toStdString();
        EXPECT_TRUE(all[1].contains(QStringLiteral(") linux "))) << all[1].toStdString();
        EXPECT_TRUE(all[2].startsWith(QStringLiteral("Built "))) << all[2].toStdString();
    }

    // The start-up lines of a first instance that found `cacheLine` for the cache.
    QStringList expectedSteps(const QString& zone, const QString& cacheLine, const QString& videoLine) const
    {
        const QDir bin(merovin::test::binDirectory());
        // Looked up on disk, so the log must say MISSING for a file that is not there.
        auto present = [&](const QString& name) {
            return QFileInfo(bin.filePath(name)).isFile() ? QStringLiteral("OK") : QStringLiteral("MISSING");
        };
        // Fits runs started with the arguments a and b. The cache's opening has to stay directly
        // below `cacheLine`, because expectSteps takes the line above it as the cache's line.
        return {QStringLiteral("App starting, args=[a, b]"),
                QStringLiteral("UI binding initialized"),
                videoLine,
                QStringLiteral("Single-instance mutex verdict: firstInstance"),
                QStringLiteral("Install dir: ") + QFileInfo(program_).canonicalPath(),
                QStringLiteral("  libmerovin_platform_core.so: ") +
                    present(QStringLiteral("libmerovin_platform_core.so")),
                QStringLiteral("  kestrune_cli: ") + present(QStringLiteral("kestrune_cli")),
                QStringLiteral("  data/: OK"),
                QStringLiteral("Checking single instance..."),
                QStringLiteral("Single instance check passed"),
                QStringLiteral("Initializing locale and preferences..."),
                QStringLiteral("Local timezone set to ") + zone,
                QStringLiteral("Initializing window..."),
                QStringLiteral("Window shown"),
                QStringLiteral("Initializing Firebase..."),
                QStringLiteral("Firebase.initializeApp succeeded"),
                QStringLiteral("Firestore configured"),
                cacheLine,
                QStringLiteral("Firestore cache opened"),
                QStringLiteral("Initializing notifications and tray..."),
                QStringLiteral("Startup complete")};
    }

    // `actual` is `expected`, except that the cache's opening, once only, may come anywhere after the cache's
    // line: the start-up does not wait for it.
    static void expectSteps(QStringList actual, QStringList expected)
    {
        // Matched by its end, so the line is found with or without the [Startup] tag.
        const auto isOpened = [](const QString& step) {
            return step.endsWith(QStringLiteral("Firestore cache opened"));
        };
        const auto opened = std::find_if(expected.begin(), expected.end(), isOpened);
        ASSERT_TRUE(opened != expected.end() && opened != expected.begin());
        const QString openedLine = *opened;
        const QString cacheLine = *(opened - 1);
        const QString shown = actual.join(QLatin1Char('\n'));
        EXPECT_EQ(actual.count(openedLine), 1) << shown.toStdString();
        // In expectedSteps the cache's line is at index 17 and the opening at 18. An opening
        // logged last, at 20, passes: 20 is above 17, and without it both lists hold the same 20
        // lines. If the cache's line is missing, indexOf gives -1 and this check passes, but the
        // comparison at the end fails.
        EXPECT_GT(actual.indexOf(openedLine), actual.indexOf(cacheLine)) << shown.toStdString();
        actual.removeAll(openedLine);
        expected.removeAll(openedLine);
        EXPECT_EQ(actual, expected);
    }

    static QStringList tagged(const QStringList& steps)
    {
        QStringList result;
        for (const QString& step : steps) {
            result.append(QStringLiteral("[Startup] ") + step);
        }
        return result;
    }

    // The video line as this machine gives it: the back end's library may be missing.
    QString videoLine(const QStringList& steps) const
    {
        // Index 2 is the video line's place in expectedSteps; for a shorter list value() gives an
        // empty string, which fails the check. The line found is handed back as the expected one,
        // so merovin.log must repeat it word for word.
        const QString line = steps.value(2);
        EXPECT_TRUE(line == QStringLiteral("Video back end initialized") ||
                    line.startsWith(QStringLiteral("Video back end init failed (camera streaming unavailable): ")))
            << line.toStdString();
        return line;
    }

    // Declared first and so destroyed last, after the processes that use the folder.
    QTemporaryDir root_;
    QString program_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// The cache's line for a start that finds no marker from an earlier run.
const QString kCacheKept = QStringLiteral("Firestore cache kept (previous run did not crash in Firestore)");

TEST_F(AppStartup, FirstStartLogsEveryStepInBothLogs)
{
    QProcess* first = start({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(waitForStartup());

    expectHeader(QStringLiteral("startup.log"));
    expectHeader(QStringLiteral("merovin.log"));
    const QStringList startup = steps(QStringLiteral("startup.log"), QStringLiteral("+01:00"));
    const QStringList expected = expectedSteps(QStringLiteral("Europe/Zagreb"), kCacheKept, videoLine(startup));
    expectSteps(startup, expected);
    expectSteps(steps(QStringLiteral("merovin.log"), QStringLiteral("+01:00")), tagged(expected));
    // There was no earlier log to rotate, and the marker must be gone once the start-up is over.
    EXPECT_FALSE(QFile::exists(logPath(QStringLiteral("startup.1.log"))));
    EXPECT_FALSE(QFile::exists(logPath(QStringLiteral("firestore_init_in_progress"))));
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(AppStartup, SecondStartRaisesTheFirstWindowAndExitsWithZero)
{
    QProcess* first = start({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(waitForStartup());
    // Kept to show below that the second start only added lines to the log, without rotating or
    // rewriting it.
    const QStringList before = lines(QStringLiteral("startup.log"));

    QProcess* second = start({QStringLiteral("again")});
    // Taken now because QProcess gives 0 once the process has ended.
    const qint64 secondPid = second->processId();
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);

    const QStringList after = lines(QStringLiteral("startup.log"));
    ASSERT_EQ(after.mid(0, before.size()), before);
    QStringList added;
    for (const QString& line : after.mid(before.size())) {
        added.append(merovin::test::logMessage(line));
    }
    EXPECT_EQ(added,
              (QStringList{QStringLiteral("Single-instance mutex verdict: secondInstance (pid %1) — activating the "
                                          "running instance")
                               .arg(secondPid),
                           QStringLiteral("Running instance activated — exiting")}))
        << after.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFile::exists(logPath(QStringLiteral("startup.1.log"))));

    // The first instance was asked to raise its window, and is still running.
    const QDeadlineTimer deadline(10000);
    QByteArray diagnostics;
    while (!deadline.hasExpired() && !diagnostics.contains("focus request from a later start")) {
        // waitForReadyRead follows standard output by default, so its result is ignored and
        // standard error is drained at each turn. The pieces are joined, as the text may arrive
        // split.
        first->waitForReadyRead(100);
        diagnostics += first->readAllStandardError();
    }
    EXPECT_TRUE(diagnostics.contains("merovin.single_instance: focus request from a later start: raising the window"));
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(AppStartup, MarkerLeftBehindClearsTheCacheAtTheNextStart)
{
    QProcess* first = start({QStringLiteral("a"), QStringLiteral("b")}, "UTC");
    ASSERT_TRUE(waitForStartup());
    first->kill();
    first->waitForFinished(5000);
    {
        // A finished start-up leaves no marker, so the test writes one to stand for a crash
        // midway. The block's end closes the file, and so flushes it, before the next start.
        QFile marker(logPath(QStringLiteral("firestore_init_in_progress")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write("pid 1, 2026-01-01T00:00:00.000+00:00\n");
    }

    start({QStringLiteral("a"), QStringLiteral("b")}, "UTC");
    // The new run has begun once it has rotated the killed run's log.
    const QDeadlineTimer rotated(20000);
    // Without this wait, waitForStartup could find the killed run's "Startup complete" in the old
    // log and return at once.
    while (!rotated.hasExpired() && !QFile::exists(logPath(QStringLiteral("startup.1.log")))) {
        QThread::msleep(20);
    }
    ASSERT_TRUE(waitForStartup());

    const QStringList startup = steps(QStringLiteral("startup.log"), QStringLiteral("+00:00"));
    const QStringList expected = expectedSteps(
        QStringLiteral("UTC"), QStringLiteral("Firestore cache cleared (previous run crashed in Firestore)"),
        videoLine(startup));
    expectSteps(startup, expected);
    expectSteps(steps(QStringLiteral("merovin.log"), QStringLiteral("+00:00")), tagged(expected));
    EXPECT_FALSE(QFile::exists(logPath(QStringLiteral("firestore_init_in_progress"))));
    // The killed run's logs moved one place down the chain.
    const QStringList killed = steps(QStringLiteral("startup.1.log"), QStringLiteral("+00:00"));
    // The killed run itself met no marker when it started, so its log still shows the cache as
    // kept.
    expectSteps(killed, expectedSteps(QStringLiteral("UTC"), kCacheKept, videoLine(killed)));
}

} // namespace
