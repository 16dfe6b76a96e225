// Start-up of the real program against the sandbox with the demo business. Every round starts, in turn, an
// empty Qt window (the yardstick), the program signed out until its sign-in screen is painted, and the
// program with a stored session until its members list is painted with the members loaded; one warm-up
// round goes first. Times run from the spawn to the program's own line after that paint (monotonic clock),
// so reading the output adds nothing. Prints median and 95th percentile of each, the median of the
// pair-by-pair ratios to the empty window, and when each logged start-up step came.
// Usage: startup_bench [rounds] [program...]: other builds of the program (their `merovin` files) are timed
// in the same rounds, for a comparison pair by pair.
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"
#include "tests/support/test_paths.h"
#include "tests/tools/startup_bench/startup_profile.h"
#include "tests/tools/startup_bench/startup_runs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>

using namespace merovin;

namespace {

// The start-up's last line of its own work: the document cache has opened and its crash marker is gone.
const QString kSettledLine = QStringLiteral("Firestore cache opened");

struct Kind {
    QString name;
    QString program;
    QProcessEnvironment environment;
    QString awaited;
    QString settled; // the run is ended only after this line, when there is one
    std::vector<bench::StartRun> runs;
};

double percentile(std::vector<double> values, double share)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * (values.size() - 1) + 0.5))];
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

// A logged line without what differs between runs (paths, arguments, ids after the first colon).
QString stepName(const QString& line)
{
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    const qsizetype comma = line.indexOf(QStringLiteral(", args="));
    qsizetype end = colon < 0 ? line.size() : colon;
    if (comma >= 0) {
        end = std::min(end, comma);
    }
    return line.left(end);
}

// The start-up steps of the program (its start-up and first-paint lines), each with its median time.
void printSteps(const Kind& kind)
{
    std::vector<QString> order;
    std::map<QString, std::vector<double>> times;
    for (const bench::StartRun& run : kind.runs) {
        std::map<QString, bool> seen;
        for (const auto& [line, ms] : run.lines) {
            const bool step = line.startsWith(QStringLiteral("merovin.startup ")) ||
                              line.startsWith(QStringLiteral("merovin.startup.timing "));
            const QString name = stepName(line.section(QLatin1Char(' '), 1));
            if (!step || name.startsWith(QLatin1Char(' ')) || seen[name]) {
                continue;
            }
            seen[name] = true;
            if (times.find(name) == times.end()) {
                order.push_back(name);
            }
            times[name].push_back(ms);
        }
    }
    std::printf("\n%s: logged steps (median / p95 ms after the spawn)\n", qPrintable(kind.name));
    for (const QString& name : order) {
        const std::vector<double>& values = times[name];
        std::printf("  %7.0f %7.0f  %s\n", percentile(values, 0.5), percentile(values, 0.95), qPrintable(name));
    }
}

int runBench(int rounds, QStringList programs)
{
    test::SandboxProcess sandbox;
    test::SandboxProcessOptions options;
    options.seedFile = QStringLiteral("tools/sandbox/seed/demo_business.json");
    if (!sandbox.start(options)) {
        std::fprintf(stderr, "the sandbox did not start: %s\n", qPrintable(sandbox.errorString()));
        return 1;
    }
    QTemporaryDir root;
    const QString signedOut = QDir(root.path()).filePath(QStringLiteral("signed-out"));
    const QString session = QDir(root.path()).filePath(QStringLiteral("session"));
    try {
        test::runTask(bench::storeOwnerSession(session, sandbox));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the stored session could not be prepared: %s\n", error.what());
        return 1;
    }
    const QDir bin(test::binDirectory());
    if (programs.isEmpty()) {
        programs.append(bin.filePath(QStringLiteral("merovin")));
    }
    std::vector<Kind> kinds;
    kinds.push_back({QStringLiteral("empty Qt window"),
                     bin.filePath(QStringLiteral("startup_bench_window")),
                     bench::profileEnvironment(QDir(root.path()).filePath(QStringLiteral("window")), sandbox),
                     QStringLiteral("empty window painted"),
                     {},
                     {}});
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const QString suffix = programs.size() > 1 ? QStringLiteral(" [%1]").arg(i + 1) : QString();
        kinds.push_back({QStringLiteral("start to the painted sign-in screen") + suffix,
                         programs[i],
                         bench::profileEnvironment(signedOut, sandbox),
                         QStringLiteral("/login painted"),
                         kSettledLine,
                         {}});
        kinds.push_back({QStringLiteral("stored session to the painted members list") + suffix,
                         programs[i],
                         bench::profileEnvironment(session, sandbox),
                         QStringLiteral("members list painted"),
                         kSettledLine,
                         {}});
    }

    const QString before = loadAverage();
    for (int round = 0; round <= rounds; ++round) {
        for (Kind& kind : kinds) {
            bench::StartRun run = bench::timeStart(kind.program, kind.environment, kind.awaited, 20000, kind.settled);
            if (!run.reached) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(kind.name), qPrintable(run.failure));
                return 1;
            }
            if (round > 0) {
                kind.runs.push_back(std::move(run));
            }
        }
    }
    std::printf("rounds: %d after one warm-up; load average before %s, after %s; %d processors\n", rounds,
                qPrintable(before), qPrintable(loadAverage()), QThread::idealThreadCount());
    std::printf("platform: %s\n",
                qPrintable(kinds[1].environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"))));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::vector<double> totals, ratios;
        for (std::size_t run = 0; run < kinds[i].runs.size(); ++run) {
            totals.push_back(kinds[i].runs[run].totalMs);
            const double yardstick = kinds[0].runs[run].totalMs;
            ratios.push_back(yardstick > 0 ? kinds[i].runs[run].totalMs / yardstick : 0);
        }
        std::printf("%-48s median %6.0f ms   p95 %6.0f ms", qPrintable(kinds[i].name), percentile(totals, 0.5),
                    percentile(totals, 0.95));
        if (i > 0) {
            std::printf("   %.2fx the empty window", percentile(ratios, 0.5));
        }
        std::printf("\n");
    }
    for (std::size_t i = 1; i < kinds.size(); ++i) {
        printSteps(kinds[i]);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QStringList programs;
    for (int i = 2; i < argc; ++i) {
        programs.append(QString::fromLocal8Bit(argv[i]));
    }
    int code = 1;
    QTimer::singleShot(0, [&] {
        code = runBench(rounds, programs);
        application.quit();
    });
    application.exec();
    return code;
}
