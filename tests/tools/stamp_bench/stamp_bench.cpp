// The stamp style over the 14 swatches and random pass colours, as a stamp layout build asks for it.
// Usage: stamp_bench [random colours (default 10000)] [seed]
#include "app/models/template_wizard_rules.h"
#include "app/utils/stamp_palette.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <random>

using namespace merovin;

namespace {

// Times are summed as whole nanoseconds and turned into microseconds only when printed, so adding
// up many short calls loses nothing to rounding.
struct Run {
    qint64 totalNs = 0;
    qint64 worstNs = 0;
    int rings = 0;
};

Run styleOf(const std::vector<QString>& colours, int rounds)
{
    Run run;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& colour : colours) {
            // Each call gets its own timer, because the worst single call could not be read from
            // one total.
            QElapsedTimer timer;
            timer.start();
            const StampStyle style = resolveStampStyle(std::nullopt, colour, std::nullopt);
            const qint64 ns = timer.nsecsElapsed();
            run.totalNs += ns;
            run.worstNs = std::max(run.worstNs, ns);
            // Counted after the time has been taken, so reading the result adds nothing to the
            // measurement.
            run.rings += style.ring ? 1 : 0;
        }
    }
    return run;
}

void report(const char* name, const Run& run, qsizetype calls)
{
    std::printf("%-10s %8lld calls  %8.2f us mean  %8.2f us worst  %lld with a ring\n", name,
                static_cast<long long>(calls), run.totalNs / 1000.0 / static_cast<double>(calls), run.worstNs / 1000.0,
                static_cast<long long>(run.rings));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 7u;
    // With the seed fixed at 7 by default, two runs of the same build time the same colours.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> channel(0, 0xFFFFFF);
    std::vector<QString> colours;
    for (int i = 0; i < count; ++i) {
        // Padding to six hex digits keeps small values valid colours: 255 becomes #0000ff.
        colours.push_back(QStringLiteral("#%1").arg(channel(random), 6, 16, QLatin1Char('0')));
    }
    const int swatchRounds = 100;
    // The call count must equal colours times rounds, as the mean divides by it: 14 swatches give
    // 1400.
    report("swatches", styleOf(paletteColors(), swatchRounds),
           static_cast<qsizetype>(paletteColors().size()) * swatchRounds);
    report("random", styleOf(colours, 1), static_cast<qsizetype>(colours.size()));
    return 0;
}
