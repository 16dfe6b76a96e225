#include "tests/tools/startup_bench/startup_runs.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <cstdint>

namespace merovin::bench {

namespace {

constexpr unsigned long kSettleMs = 150;
// How long a run that has reached its line may take to log its settled line.
constexpr int kSettledWaitMs = 3000;

// The stamp is the low 32 bits of the monotonic clock's milliseconds, as the toolkit prints them.
std::uint32_t nowStamp()
{
    return static_cast<std::uint32_t>(QDeadlineTimer::current().deadline());
}

} // namespace

QString stampedMessagePattern()
{
    return QStringLiteral("%{time boot} %{category} %{message}");
}

StartRun timeStart(const QString& program, const QProcessEnvironment& environment, const QString& awaited,
                   int timeoutMs, const QString& settled)
{
    static const QRegularExpression stamped(QStringLiteral("^\\s*(\\d+)\\.(\\d{3}) (\\S+) (.*)$"));
    // A start right after the previous program has been reaped takes tens of milliseconds more (its exit is
    // still being handled; under Xvfb every kind, the empty window too, took 40-50 ms more): it waits first.
    QThread::msleep(kSettleMs);
    StartRun run;
    QProcess process;
    QProcessEnvironment stampedEnvironment = environment;
    stampedEnvironment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), stampedMessagePattern());
    process.setProcessEnvironment(stampedEnvironment);
    process.setStandardOutputFile(QProcess::nullDevice());
    QByteArray pending;
    bool settledSeen = settled.isEmpty();
    const std::uint32_t spawned = nowStamp();
    auto readLines = [&] {
        pending += process.readAllStandardError();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const auto match = stamped.match(line);
            if (!match.hasMatch()) {
                continue;
            }
            const std::uint32_t stamp = match.captured(1).toUInt() * 1000U + match.captured(2).toUInt();
            const double ms = static_cast<double>(static_cast<std::uint32_t>(stamp - spawned));
            const QString message = match.captured(4);
            run.lines.emplace_back(match.captured(3) + QLatin1Char(' ') + message, ms);
            if (!run.reached && message == awaited) {
                run.reached = true;
                run.totalMs = ms;
            }
            if (message == settled) {
                settledSeen = true;
            }
        }
    };
    QObject::connect(&process, &QProcess::readyReadStandardError, readLines);
    process.start(program, QStringList());
    if (!process.waitForStarted(10000)) {
        run.failure = program + QStringLiteral(" did not start: ") + process.errorString();
        return run;
    }
    const bool ended =
        QTest::qWaitFor([&] { return run.reached || process.state() == QProcess::NotRunning; }, timeoutMs);
    static_cast<void>(ended); // told apart below
    if (!run.reached) {
        run.failure = process.state() == QProcess::NotRunning
                          ? QStringLiteral("the program ended before \"%1\"").arg(awaited)
                          : QStringLiteral("no \"%1\" within %2 ms").arg(awaited).arg(timeoutMs);
    }
    // A program ended during its start-up's own work starts the next time as after a crash there (the document
    // cache's open clears the cache then): the next run would time that.
    if (run.reached && !settledSeen) {
        static_cast<void>(
            QTest::qWaitFor([&] { return settledSeen || process.state() == QProcess::NotRunning; }, kSettledWaitMs));
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return run;
}

} // namespace merovin::bench
