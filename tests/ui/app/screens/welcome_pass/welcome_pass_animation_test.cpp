#include "app/screens/login/login_decor.h"
#include "app/screens/login/welcome_pass_animation.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/os/fakes/fake_animation_preference.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace merovin {
namespace {

struct Fixture {
    FakeClock clock;
    FakeAnimationPreference preference;
};

TEST(WelcomePassAnimation, DisabledFromTheStartShowsTheStillPictureAtOnce)
{
    Fixture f;
    f.preference.setDisabled(true);
    WelcomePassAnimation view(f.preference, f.clock);
    view.resize(470, 300);
    view.show();
    EXPECT_FALSE(view.isRunning());
    const WelcomeClocks clocks = view.clocks();
    EXPECT_DOUBLE_EQ(clocks.floating, 0);
    EXPECT_DOUBLE_EQ(clocks.entrance, 1);
    EXPECT_DOUBLE_EQ(clocks.stamps, 1);
    EXPECT_DOUBLE_EQ(clocks.pulse, 0);
    const QImage still = view.grab().toImage();
    // The loyalty card lies on top at the centre, 18 px up: its gradient shows there.
    const QColor centre = still.pixelColor(235, 150 - 18 - 40);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.blue(), 150);
    still.save(
        QStringLiteral("%1/welcome_still.png").arg(qEnvironmentVariable("MEROVIN_RENDER_DIR", QDir::tempPath())));
}

// Shown and its first frame painted: the entrance's clock starts there.
void showFirstFrame(WelcomePassAnimation& view)
{
    view.show();
    view.grab();
}

TEST(WelcomePassAnimation, StartsTheEntranceAtTheFirstFrameWhichShowsNoCard)
{
    Fixture f;
    WelcomePassAnimation view(f.preference, f.clock);
    view.resize(470, 300);
    view.show();
    ASSERT_TRUE(view.isRunning());
    f.clock.advance(400); // the time a start may take before its first frame
    EXPECT_DOUBLE_EQ(view.clocks().entrance, 0);
    QImage first(view.size(), QImage::Format_ARGB32_Premultiplied);
    first.fill(Qt::transparent);
    view.render(&first, {}, {}, QWidget::DrawChildren);
    QImage empty(first.size(), first.format());
    empty.fill(Qt::transparent);
    EXPECT_EQ(first, empty);
    f.clock.advance(300);
    EXPECT_DOUBLE_EQ(view.clocks().entrance, 0.2);
}

TEST(WelcomePassAnimation, RunsEntrancePauseStampsAndPulseOnTheClock)
{
    Fixture f;
    WelcomePassAnimation view(f.preference, f.clock);
    view.resize(470, 300);
    showFirstFrame(view);
    ASSERT_TRUE(view.isRunning());
    EXPECT_DOUBLE_EQ(view.clocks().entrance, 0);
    f.clock.advance(750);
    EXPECT_DOUBLE_EQ(view.clocks().entrance, 0.5);
    f.clock.advance(750 + 2999);
    EXPECT_DOUBLE_EQ(view.clocks().stamps, 0);
    f.clock.advance(1 + 1100);
    EXPECT_DOUBLE_EQ(view.clocks().stamps, 0.5);
    view.grab().toImage().save(
        QStringLiteral("%1/welcome_mid.png").arg(qEnvironmentVariable("MEROVIN_RENDER_DIR", QDir::tempPath())));
    f.clock.advance(1100 + 450);
    EXPECT_DOUBLE_EQ(view.clocks().pulse, 0.5);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Advances the clock in frames of 16 ms, painting what each asks for.
void play(Fixture& f, qint64 ms)
{
    for (qint64 t = 0; t < ms; t += 16) {
        f.clock.advance(16);
        QCoreApplication::processEvents();
    }
}

TEST(WelcomePassAnimation, PaintsNothingOnceItRestsAndOnlyTheStampsWhileThey)
{
    Fixture f;
    QWidget window;
    window.resize(470, 300);
    auto* view = new WelcomePassAnimation(f.preference, f.clock, &window);
    view->resize(470, 300);
    PaintCounter counter;
    view->installEventFilter(&counter);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_GT(counter.paints, 0);
    play(f, 1600); // the entrance
    const int entrance = counter.paints;
    EXPECT_GT(entrance, 40);
    play(f, 2800); // the pause
    EXPECT_LE(counter.paints - entrance, 1);
    EXPECT_FALSE(view->clocks().stamps > 0);
    play(f, 200 + 2200 + 3600 + 100); // the stamps and the two pulses
    EXPECT_GT(counter.paints - entrance, 100);
    EXPECT_DOUBLE_EQ(view->clocks().stamps, 1);
    const int settled = counter.paints;
    play(f, 10000);
    EXPECT_EQ(counter.paints, settled);
    EXPECT_DOUBLE_EQ(view->clocks().pulse, 0);
}

TEST(WelcomePassAnimation, LeavingDuringThePauseRunsNoStamps)
{
    Fixture f;
    WelcomePassAnimation view(f.preference, f.clock);
    showFirstFrame(view);
    f.clock.advance(2000);
    view.hide();
    EXPECT_FALSE(view.isRunning());
    f.clock.advance(5000);
    EXPECT_FALSE(view.isRunning());
    EXPECT_DOUBLE_EQ(view.clocks().stamps, 1); // the still picture
}

TEST(WelcomePassAnimation, FollowsTheFlagLiveAndReplaysFromTheStart)
{
    Fixture f;
    WelcomePassAnimation view(f.preference, f.clock);
    showFirstFrame(view);
    f.clock.advance(5500);
    ASSERT_GT(view.clocks().stamps, 0);
    f.preference.setDisabled(true);
    EXPECT_FALSE(view.isRunning());
    f.preference.setDisabled(false);
    EXPECT_TRUE(view.isRunning());
    view.grab();
    EXPECT_DOUBLE_EQ(view.clocks().entrance, 0);
    EXPECT_DOUBLE_EQ(view.clocks().stamps, 0);
    // A change while running does not restart it.
    f.clock.advance(1000);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&view, &change);
    EXPECT_NEAR(view.clocks().entrance, 1000.0 / 1500, 1e-9);
}

TEST(WelcomePassAnimation, BrandPanelHoldsTheBoxUnderTheLogo)
{
    LoginBrandPanel panel;
    panel.resize(700, 800);
    panel.show();
    auto* view = panel.findChild<WelcomePassAnimation*>(QStringLiteral("welcome-pass-animation"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry().size(), QSize(470, 300));
    EXPECT_EQ(view->geometry().center().x(), 349);
    panel.resize(400, 800);
    EXPECT_LT(view->width(), 470);
    EXPECT_NEAR(double(view->height()) / view->width(), 300.0 / 470, 0.01);
}

} // namespace
} // namespace merovin
