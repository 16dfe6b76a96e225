/*
 * Times how long a key typed on the location and review steps takes to show up as a repaint of the
 * side preview, and prints the figures without setting a limit. An event filter counts the
 * preview's paint events, and measure types a key and runs the event loop until that count moves.
 * The test clicks its way to each step first, so what can fail it is a missing widget, not a slow
 * one.
 */
#include "app/design/widgets/merovin_text_field.h"
#include "app/screens/template_designer/template_designer_screen.h"
#include "tests/support/event_pump.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

// Counts the paints of the side preview.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false passes the event on; true would swallow it and the preview would not be
    // painted. The count rises before the painting, but processEvents returns after it, so the
    // sample includes the painting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// Measures, without judging, the time from one key in a step's box to the side preview painted again;
// prints the median and the 95th percentile.
void measure(TemplateDesignerScreen& screen, const char* field, const char* stepName)
{
    auto* box = qobject_cast<MerovinTextField*>(screen.findChild<QWidget*>(field));
    ASSERT_NE(box, nullptr);
    auto* editor = qobject_cast<QLineEdit*>(box->editorWidget());
    auto* preview = screen.findChild<QWidget*>("designer-pass-preview");
    ASSERT_NE(preview, nullptr);
    PaintCounter counter;
    preview->installEventFilter(&counter);
    std::vector<qint64> samples;
    for (int i = 0; i < 60; ++i) {
        const int before = counter.paints;
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(editor, static_cast<char>('a' + i % 26));
        // Stops waiting after a second. Such a sample is kept at about 1,000,000 us, not dropped,
        // and so pushes the upper figures up.
        while (counter.paints == before && timer.elapsed() < 1000) {
            QCoreApplication::processEvents();
        }
        samples.push_back(timer.nsecsElapsed() / 1000);
    }
    preview->removeEventFilter(&counter);
    std::sort(samples.begin(), samples.end());
    // Of 60 sorted samples the median is index 30 and the 95th percentile index 57, the third
    // largest.
    std::printf("%s: key to repainted preview, median %lld us, p95 %lld us\n", stepName,
                static_cast<long long>(samples[samples.size() / 2]),
                static_cast<long long>(samples[samples.size() * 95 / 100]));
}

TEST(DesignerPreviewBenchmark, KeyToRepaintedSidePreviewOnTheReviewAndLocationSteps)
{
    DesignerScreenInputs inputs;
    TemplateDesignerScreen screen(inputs);
    screen.resize(1280, 820);
    screen.show();
    test::drainEvents();
    for (int i = 0; i < 4; ++i) {
        QWidget* next = screen.findChild<QWidget*>("designer-next");
        // Four moves lead from setup to location. After the first, the choice between AI and
        // manual has no next button, so manual is chosen before going on.
        if (!next) {
            QWidget* manual = screen.findChild<QWidget*>("design-manually-button");
            ASSERT_NE(manual, nullptr);
            QTest::mouseClick(manual, Qt::LeftButton, {}, manual->rect().center());
            test::drainEvents();
            next = screen.findChild<QWidget*>("designer-next");
        }
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
        test::drainEvents();
    }
    measure(screen, "location-name-field", "location");
    QWidget* next = screen.findChild<QWidget*>("designer-next");
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    test::drainEvents();
    measure(screen, "review-name-field", "review");
}

} // namespace
} // namespace merovin
