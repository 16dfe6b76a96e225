/*
 * Checks the camera timeline's arithmetic between time and pixels: dragging, zooming, ticks,
 * recorded spans and the part still in the future, plus the column count of the camera grid. Times
 * are milliseconds since the epoch and spans are minutes. Most cases use 60 minutes over 600
 * pixels, so one pixel is six seconds and the expected values can be worked out by hand.
 */
#include "app/widgets/cameras/camera_timeline_rules.h"

#include <gtest/gtest.h>

using namespace merovin;
namespace tl = merovin::camera_timeline;

namespace {

constexpr qint64 kMinute = 60000;
const qint64 kNoon = QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();

} // namespace

TEST(CameraTimelineRules, DraggingRightGoesBackInTimeAndStopsAtTheLimits)
{
    struct Case {
        double dx;
        qint64 expected;
    };
    const qint64 now = kNoon + 5 * kMinute;
    const qint64 earliest = kNoon - 30 * kMinute;
    // 20 px to the left is 2 minutes forward. 100 px to the left would be 10 minutes forward, but
    // now is 5 minutes after noon and stops it; 1000 px to the right would be 100 minutes back and
    // stops at 30.
    const Case cases[] = {
        {100, kNoon - 10 * kMinute}, // 60 min over 600 px: 100 px is 10 min
        {-20, kNoon + 2 * kMinute},  {-100, now}, {1000, earliest}, {0.5, kNoon - 3000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tl::dragged(kNoon, c.dx, 60, 600, now, earliest), c.expected) << c.dx;
    }
    EXPECT_EQ(tl::dragged(kNoon, 100, 60, 0, now, earliest), kNoon) << "no width, no move";
}

TEST(CameraTimelineRules, ZoomStaysBetweenTenMinutesAndADay)
{
    EXPECT_DOUBLE_EQ(tl::pinched(60, 2), 30);
    EXPECT_DOUBLE_EQ(tl::pinched(60, 100), 10);
    EXPECT_DOUBLE_EQ(tl::pinched(60, 0.01), 1440);
    // A scroll of 300 doubles the span and -300 halves it. 3000 would be a factor of 1024, so the
    // last two cases land on the limits.
    EXPECT_DOUBLE_EQ(tl::scrolled(60, 300), 120);
    EXPECT_DOUBLE_EQ(tl::scrolled(60, -300), 30);
    EXPECT_DOUBLE_EQ(tl::scrolled(1000, 3000), 1440);
    EXPECT_DOUBLE_EQ(tl::scrolled(20, -3000), 10);
}

TEST(CameraTimelineRules, TicksFollowTheLocalQuarterHoursAtAnHour)
{
    const LocalZone zagreb = LocalZone::fromId("Europe/Zagreb"); // UTC+1 in March
    const qint64 centre = kNoon + 7 * kMinute;                   // 13:07 local
    const tl::Window window = tl::windowOf(centre, 60, 600);
    const std::vector<tl::Tick> ticks = tl::ticksOf(window, 60, zagreb);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(zagreb.toLocal(ticks.front().atMs).time(), QTime(12, 35)); // left edge 12:37 floored to 5 min
    EXPECT_EQ(zagreb.toLocal(ticks.back().atMs).time(), QTime(13, 35));
    // One tick every 5 minutes from 12:35 to 13:35, both ends counted: 60 / 5 + 1.
    EXPECT_EQ(ticks.size(), 13u);
    QList<QTime> labelled;
    for (const tl::Tick& tick : ticks) {
        if (tick.labelled) {
            labelled << zagreb.toLocal(tick.atMs).time();
        }
    }
    EXPECT_EQ(labelled, (QList<QTime>{QTime(12, 45), QTime(13, 0), QTime(13, 15), QTime(13, 30)}));

    // The pairs sit on both sides of a limit: 30, 120 and 360 minutes still belong to the finer
    // steps, one minute more moves to the coarser ones.
    const tl::Steps steps[] = {tl::stepsFor(30),  tl::stepsFor(31),  tl::stepsFor(120),
                               tl::stepsFor(121), tl::stepsFor(360), tl::stepsFor(361)};
    const int expected[][2] = {{1, 5}, {5, 15}, {5, 15}, {15, 60}, {15, 60}, {60, 180}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(steps[i].tickMinutes, expected[i][0]);
        EXPECT_EQ(steps[i].labelMinutes, expected[i][1]);
    }
}

TEST(CameraTimelineRules, SpansOutsideAreLeftOutAndAShortOneIsStillVisible)
{
    const tl::Window window = tl::windowOf(kNoon, 60, 600); // 11:30 .. 12:30
    EXPECT_FALSE(tl::barOf(window, {kNoon - 90 * kMinute, kNoon - 31 * kMinute}));
    EXPECT_FALSE(tl::barOf(window, {kNoon + 31 * kMinute, kNoon + 40 * kMinute}));
    const auto second = tl::barOf(window, {kNoon, kNoon + 1000});
    ASSERT_TRUE(second);
    EXPECT_DOUBLE_EQ(second->left, 300);
    // One second is a sixth of a pixel here, so the bar is widened to 1.5 px from its true left
    // edge.
    EXPECT_DOUBLE_EQ(second->right, 301.5);
    const auto wide = tl::barOf(window, {kNoon - 40 * kMinute, kNoon + 40 * kMinute});
    ASSERT_TRUE(wide);
    EXPECT_DOUBLE_EQ(wide->left, 0);
    EXPECT_DOUBLE_EQ(wide->right, 600);
    EXPECT_DOUBLE_EQ(*tl::futureFrom(window, kNoon), 300);
    // If now lies before the window, the whole width is future and starts at 0. If now is exactly
    // the right edge, as in the next check, there is no future part.
    EXPECT_DOUBLE_EQ(*tl::futureFrom(window, kNoon - 50 * kMinute), 0);
    EXPECT_FALSE(tl::futureFrom(window, kNoon + 30 * kMinute));
}

TEST(CameraGridColumns, FollowTheWindowWidth)
{
    const int widths[][2] = {{559, 1}, {560, 2}, {899, 2}, {900, 3}, {0, 1}};
    for (const auto& [width, columns] : widths) {
        EXPECT_EQ(cameraGridColumns(width), columns) << width;
    }
}
