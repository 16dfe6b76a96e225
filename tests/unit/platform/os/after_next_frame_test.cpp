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
    QTest::qWait(20);
    log.clear();

    runAfterNextFrame(&widget, [&] { log.push_back("after"); });
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty() && log.back() == "after"; }, 2000));
    EXPECT_EQ(log.front(), "paint");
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
    delete gone;
    test::drainEvents(1);
    EXPECT_FALSE(ranForDestroyed);
}

} // namespace
} // namespace merovin
