/*
 * Checks the conversion between instants in milliseconds and the calendar days of a zone, above
 * all on days that are not 24 hours long. The parameterised test takes a day's start and end from
 * the zone and checks that instants in between lead back to the same day. The others cover local
 * times that a clock change skips, ids that name no zone, and the scoped replacement of the
 * current zone.
 */
#include "platform/async/local_zone.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

constexpr qint64 kHourMs = 3'600'000;

struct DayCase {
    const char* zone;
    QDate day;
    qint64 expectedLengthHours;
    // The offset at the day's first instant, before any change on that day: 3600 for Ljubljana on
    // 31 March, although the day ends at 7200.
    int offsetAtStartSeconds;
};

class LocalZoneDayTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(LocalZoneDayTest, DayBoundariesFollowTheZone)
{
    const DayCase& c = GetParam();
    const LocalZone zone = LocalZone::fromId(c.zone);
    // An unknown id falls back to UTC, so this stops a case whose zone is missing on the machine
    // from testing UTC instead.
    ASSERT_EQ(zone.id(), QByteArray(c.zone));

    const qint64 start = zone.startOfDayMs(c.day);
    EXPECT_EQ(zone.dayLengthMs(c.day), c.expectedLengthHours * kHourMs);
    EXPECT_EQ(zone.offsetSeconds(start), c.offsetAtStartSeconds);
    EXPECT_EQ(zone.toLocal(start).time(), QTime(0, 0));

    // Every instant of the day maps back to that day and to its midnight.
    const qint64 end = zone.startOfDayMs(c.day.addDays(1));
    for (qint64 t : {start, start + 1, start + 12 * kHourMs, end - 1}) {
        EXPECT_EQ(zone.calendarDay(t), c.day) << t;
        EXPECT_EQ(zone.localMidnightMs(t), start) << t;
        EXPECT_EQ(zone.nextLocalMidnightMs(t), end) << t;
    }
    // A day includes its start and excludes its end, so `end` is already the next day and `start -
    // 1` still the one before.
    EXPECT_EQ(zone.calendarDay(end), c.day.addDays(1));
    EXPECT_EQ(zone.calendarDay(start - 1), c.day.addDays(-1));
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalZoneDayTest,
                         ::testing::Values(DayCase{"Europe/Ljubljana", QDate(2024, 3, 31), 23, 3600},
                                           DayCase{"Europe/Ljubljana", QDate(2024, 10, 27), 25, 7200},
                                           DayCase{"Europe/Ljubljana", QDate(2024, 6, 15), 24, 7200},
                                           DayCase{"America/New_York", QDate(2024, 3, 10), 23, -5 * 3600},
                                           DayCase{"America/New_York", QDate(2024, 11, 3), 25, -4 * 3600},
                                           DayCase{"UTC", QDate(2024, 3, 31), 24, 0}));

TEST(LocalZoneTest, MidnightSkippedByTheChangeStartsAtTheFirstValidTime)
{
    // Santiago moved its clocks from 00:00 to 01:00 on 2022-09-11.
    const LocalZone zone = LocalZone::fromId("America/Santiago");
    const QDateTime start = zone.startOfDay(QDate(2022, 9, 11));
    EXPECT_EQ(start.date(), QDate(2022, 9, 11));
    EXPECT_EQ(start.time(), QTime(1, 0));
    // The day runs from 01:00 to the next midnight, which makes 23 hours.
    EXPECT_EQ(zone.dayLengthMs(QDate(2022, 9, 11)), 23 * kHourMs);
}

TEST(LocalZoneTest, UnknownZoneFallsBackToUtc)
{
    EXPECT_TRUE(LocalZone::fromId("Nowhere/Atlantis").isUtc());
    EXPECT_TRUE(LocalZone::fromId("").isUtc());
    // A default QTimeZone is invalid and falls back in the same way.
    EXPECT_TRUE(LocalZone(QTimeZone()).isUtc());
    EXPECT_FALSE(LocalZone::fromId("Europe/Ljubljana").isUtc());
}

TEST(LocalZoneTest, ScopedZoneIsRestored)
{
    const QByteArray before = LocalZone::current().id();
    {
        ScopedLocalZone zone("America/New_York");
        EXPECT_EQ(LocalZone::current().id(), "America/New_York");
        {
            // Scopes nest: when the inner one goes, the zone of the outer one is back, and not the
            // zone from before both.
            ScopedLocalZone inner("Europe/Ljubljana");
            EXPECT_EQ(LocalZone::current().id(), "Europe/Ljubljana");
        }
        EXPECT_EQ(LocalZone::current().id(), "America/New_York");
    }
    EXPECT_EQ(LocalZone::current().id(), before);
}

TEST(LocalZoneTest, WallTimeSkippedByTheChangeMovesForward)
{
    const LocalZone zone = LocalZone::fromId("Europe/Ljubljana");
    // The clocks go from 02:00 to 03:00 that night, so 02:30 does not exist. It moves on by the
    // skipped hour to 03:30.
    const QDateTime skipped = zone.at(QDate(2024, 3, 31), QTime(2, 30));
    EXPECT_TRUE(skipped.isValid());
    EXPECT_EQ(zone.toLocal(skipped.toMSecsSinceEpoch()).time(), QTime(3, 30));
}

} // namespace
} // namespace merovin
