/*
 * Checks when runAfterNextFrame calls back: after the widget's next paint, after the paint of a
 * child that covers it, on a later turn of the event loop if the widget is hidden, and not at all
 * once the widget is gone. Widgets that log their paints share one list, so its order shows what
 * came first. The tests let the first paints pass and clear the list before they ask for the
 * callback.
 */
#include "platform/os/after_next_frame.h"
#include "tests/support/event_pump.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// Records the order of its paints and of the callbacks.
class PaintLog : public QWidget {
public:
    // Must be set before the widget is shown, since paintEvent writes through it without a check.
    std::vector<std::string>* log = nullptr;

protected:
    void paintEvent(QPaintEvent*) override { log->push_back("paint"); }
};

TEST(AfterNextFrameTest, RunsAfterThePaintOfAShownWidget)
{
    std::vector<std::string> log;
    PaintLog widget;
    widget.log = &log;
    widget.resize(50, 50);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Paints that still follow the exposure happen now, so that the cleared log holds only what
    // comes after the request.
    QTest::qWait(20);
    log.clear();

    runAfterNextFrame(&widget, [&] { log.push_back("after"); });
    // The callback must not run inside the call itself.
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty() && log.back() == "after"; }, 2000));
    EXPECT_EQ(log.front(), "paint");
}

// A widget wholly covered by a child that paints all of itself gets no paint of its own: the child's paint is
// its frame. Another window's paint is not.
TEST(AfterNextFrameTest, RunsAfterThePaintOfAnOpaqueChildCoveringIt)
{
    std::vector<std::string> log;
    PaintLog widget;
    widget.log = &log;
    widget.resize(50, 50);
    auto* cover = new PaintLog;
    cover->setParent(&widget);
    cover->log = &log;
    // Tells Qt that the child fills all its pixels. With the geometry below covering the whole
    // parent, Qt has no reason to paint the parent.
    cover->setAttribute(Qt::WA_OpaquePaintEvent);
    cover->setGeometry(widget.rect());
    PaintLog other;
    other.log = &log;
    other.resize(50, 50);
    for (QWidget* window : {static_cast<QWidget*>(&widget), static_cast<QWidget*>(&other)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    QTest::qWait(20);
    log.clear();

    bool ran = false;
    runAfterNextFrame(&widget, [&] { ran = true; });
    // repaint() paints at once, so this entry is in the log while the callback is still waiting.
    other.repaint();
    test::drainEvents(1);
    EXPECT_FALSE(ran) << "another window's paint";
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
    // A paint of the covered widget itself would add a third entry.
    EXPECT_EQ(log, (std::vector<std::string>{"paint", "paint"})) << "the other window's and the cover's only";
}

TEST(AfterNextFrameTest, HiddenWidgetRunsOnTheNextTurnAndDestroyedWidgetNever)
{
    bool ran = false;
    QWidget hidden;
    runAfterNextFrame(&hidden, [&] { ran = true; });
    EXPECT_FALSE(ran);
    test::drainEvents(1);
    EXPECT_TRUE(ran);

    bool ranForDestroyed = false;
    auto* gone = new QWidget;
    runAfterNextFrame(gone, [&] { ranForDestroyed = true; });
    // Deleted before the event loop turns, while the callback is still pending.
    delete gone;
    test::drainEvents(1);
    EXPECT_FALSE(ranForDestroyed);
}

} // namespace
} // namespace merovin
