/*
 * Checks how long toasts stay up, how they replace or queue behind each other, and what hovering
 * and the busy options change. The timed tests show a toast, move a fake clock forward and drain
 * the event loop, then look the toast up again by object name, since a finished toast is gone from
 * the window. The hover test leaves the clock alone and calls the view's tick directly.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "app/design/widgets/merovin_toast.h"
#include "kit_fixture.h"
#include "platform/async/fakes/fake_clock.h"

using namespace merovin;

class ToastTest : public KitWindow {
protected:
    void SetUp() override
    {
        KitWindow::SetUp();
        setMerovinToastTiming({0});
    }
    // Declared before the override, so that the override is undone before the clock it was given
    // is destroyed.
    FakeClock clock_;
    ScopedClockOverride useClock_{clock_};
};

namespace {
// Finds only toasts shown without a key: a keyed toast carries its key as object name, so this
// gives null while one is up.
MerovinToastView* shownToast(QWidget* window)
{
    return window->findChild<MerovinToastView*>("merovin-toast");
}
} // namespace

TEST_F(ToastTest, DisappearsAfterItsTime)
{
    showMerovinToast(content_, "Saved", {});
    MerovinToastView* toast = shownToast(window_);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->limitMs(), 4000);
    clock_.advance(3900);
    merovin::test::drainEvents();
    EXPECT_NE(shownToast(window_), nullptr);
    clock_.advance(100);
    merovin::test::drainEvents();
    EXPECT_EQ(shownToast(window_), nullptr);
}

TEST_F(ToastTest, HoverKeepsItTwoSecondsAfterLeaving)
{
    showMerovinToast(content_, "Saved", {});
    MerovinToastView* toast = shownToast(window_);
    // Each tick counts 100 ms, so 35 ticks make 3500; the 65 made while paused add nothing.
    for (int i = 0; i < 35; ++i) {
        toast->tick();
    }
    toast->pause();
    for (int i = 0; i < 65; ++i) {
        toast->tick();
    }
    EXPECT_EQ(toast->elapsedMs(), 3500);
    toast->resume();
    // Leaving sets the limit to 3500 + 2000 = 5500, not the old 4000; 19 ticks reach 5400 and the
    // twentieth ends it.
    EXPECT_EQ(toast->limitMs(), 5500);
    for (int i = 0; i < 19; ++i) {
        toast->tick();
    }
    EXPECT_FALSE(toast->dismissed());
    toast->tick();
    EXPECT_TRUE(toast->dismissed());
}

TEST_F(ToastTest, ANewToastReplacesTheShownOneAndOldHandlesDoNothing)
{
    MerovinToastHandle first = showMerovinToast(content_, "First", {});
    merovin::test::drainEvents();
    MerovinToastOptions options;
    options.tone = MerovinToastTone::error;
    showMerovinToast(content_, "Second", options);
    merovin::test::drainEvents();
    EXPECT_EQ(window_->findChildren<MerovinToastView*>("merovin-toast").size(), 1);
    // This handle belongs to the replaced toast; the error tone below shows that the second one
    // survived.
    first.close();
    merovin::test::drainEvents();
    ASSERT_NE(shownToast(window_), nullptr);
    EXPECT_EQ(shownToast(window_)->tone(), MerovinToastTone::error);
    EXPECT_EQ(shownToast(window_)->width(), 480);
}

TEST_F(ToastTest, QueuedToastsWaitForTheShownOneInTurn)
{
    MerovinToastOptions amber;
    amber.queued = true;
    amber.key = "held";
    amber.durationMs = 6000;
    // The copy keeps queued set. Held starts its 6000 ms only when Saved ends at 4000, so Done
    // appears at 10000.
    MerovinToastOptions green = amber;
    green.key = "done";
    green.durationMs = 4000;
    showMerovinToast(content_, "Saved", {});
    showMerovinToast(content_, "Held", amber);
    showMerovinToast(content_, "Done", green);
    merovin::test::drainEvents();
    EXPECT_NE(shownToast(window_), nullptr);
    EXPECT_EQ(window_->findChild<MerovinToastView*>("held"), nullptr);
    clock_.advance(4000);
    merovin::test::drainEvents();
    EXPECT_EQ(shownToast(window_), nullptr);
    ASSERT_NE(window_->findChild<MerovinToastView*>("held"), nullptr);
    EXPECT_EQ(window_->findChild<MerovinToastView*>("done"), nullptr);
    clock_.advance(6000);
    merovin::test::drainEvents();
    EXPECT_EQ(window_->findChild<MerovinToastView*>("held"), nullptr);
    EXPECT_NE(window_->findChild<MerovinToastView*>("done"), nullptr);
}

TEST_F(ToastTest, BusyToastHasNoCloseButtonAndStillTimesOut)
{
    MerovinToastOptions options;
    options.busy = true;
    options.dismissible = false;
    options.durationMs = 600;
    showMerovinToast(content_, "Hold the phone still", options);
    MerovinToastView* toast = shownToast(window_);
    EXPECT_EQ(toast->findChild<QWidget*>("merovin-toast-close"), nullptr);
    EXPECT_NE(toast->findChild<QWidget*>("merovin-toast-busy"), nullptr);
    clock_.advance(600);
    merovin::test::drainEvents();
    EXPECT_EQ(shownToast(window_), nullptr);
}
