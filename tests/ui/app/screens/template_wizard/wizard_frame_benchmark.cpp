/*
 * Times two interactions of the wizard and prints median, 95th percentile and maximum in
 * microseconds, with no limit that could fail the test. An event filter observes paint events: for
 * the slide it collects the gaps between them, and for the colour taps its paint count tells when
 * the preview has been drawn again. The event loop is pumped by hand, so the slide and the
 * repaints advance inside the measuring loops.
 */
#include "app/screens/mobile/template_wizard/template_wizard_screen.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_pager.h"
#include "tests/support/event_pump.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

// Records the gap between the paints of a widget.
class FrameClock : public QObject {
public:
    std::vector<qint64> gaps;
    QElapsedTimer timer;
    // Negative until the first paint, which therefore sets the starting point and adds no gap: n
    // paints give n - 1 gaps.
    qint64 last = -1;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = timer.nsecsElapsed() / 1000;
            if (last >= 0) {
                gaps.push_back(now - last);
            }
            last = now;
            ++paints;
        }
        // False passes the event on, so the watched widget still paints.
        return false;
    }
};

// Takes the samples by value because it sorts them, which leaves the caller's list in the order of
// measurement.
void print(const char* what, std::vector<qint64> samples)
{
    if (samples.empty()) {
        std::printf("%s: no samples\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    // The indexes round down: 40 samples give index 20 for the median and 38 for p95. Both stay
    // below the size for any non-empty list.
    std::printf("%s: %zu samples, median %lld us, p95 %lld us, max %lld us\n", what, samples.size(),
                static_cast<long long>(samples[samples.size() / 2]),
                static_cast<long long>(samples[samples.size() * 95 / 100]), static_cast<long long>(samples.back()));
}

QWidget* find(QWidget& root, const char* key)
{
    return root.findChild<QWidget*>(QString::fromLatin1(key));
}

// Measures, without judging: the frame gaps of the pager while it slides from page 1 to the design page, and
// the time from a colour swatch tap to the preview painted again.
TEST(WizardFrameBenchmark, SlideToTheDesignPageAndAColourChangeRepaintingThePreview)
{
    TemplateWizardInputs inputs;
    inputs.showIntro = false;
    TemplateWizardScreen screen(inputs);
    screen.resize(420, 860);
    screen.show();
    test::drainEvents(6);

    auto* pager = screen.findChild<WizardPager*>();
    ASSERT_NE(pager, nullptr);
    FrameClock frames;
    frames.timer.start();
    screen.controller().chooseManualDesign();
    test::drainEvents();
    QWidget* continueButton = find(screen, "wizard-continue");
    ASSERT_NE(continueButton, nullptr);
    QTest::mouseClick(continueButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    QElapsedTimer slide;
    slide.start();
    bool watching = false;
    // Runs until a page has been watched and the slide is over. The watching flag keeps the loop
    // from ending before the filter is installed, and the 2 second limit ends it if the slide
    // never settles.
    while ((pager->sliding() || !watching) && slide.elapsed() < 2000) {
        if (!watching && pager->current() != nullptr) {
            pager->current()->installEventFilter(&frames);
            watching = true;
        }
        QCoreApplication::processEvents();
    }
    print("slide to the design page, gap between frames", frames.gaps);

    test::drainEvents(6);
    QWidget* preview = find(screen, "pass-preview-card");
    ASSERT_NE(preview, nullptr);
    FrameClock paints;
    preview->installEventFilter(&paints);
    std::vector<qint64> samples;
    const char* swatches[] = {"color-swatch-#141a21", "color-swatch-#1e7e3b", "color-swatch-#0277bd",
                              "color-swatch-#ffffff"};
    // The colour index cycles 0, 1, 2, 3, so each tap picks another colour than the one before and
    // the 40 taps use each swatch ten times.
    for (int i = 0; i < 40; ++i) {
        QWidget* swatch = find(screen, swatches[i % 4]);
        ASSERT_NE(swatch, nullptr);
        const int before = paints.paints;
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(swatch, Qt::LeftButton);
        // The first paint after the tap ends the wait. If none comes, the sample is kept at about
        // 1000000 us and shows up in the maximum.
        while (paints.paints == before && timer.elapsed() < 1000) {
            QCoreApplication::processEvents();
        }
        samples.push_back(timer.nsecsElapsed() / 1000);
        // Lets leftover events run before the next count is taken, so that a late paint from this
        // tap is less likely to end the next measurement early.
        test::drainEvents(1);
    }
    print("colour swatch tap to repainted preview", samples);
}

} // namespace
} // namespace merovin
