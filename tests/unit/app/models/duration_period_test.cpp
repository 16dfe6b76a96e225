/*
 * Checks how a chosen period becomes a start and an end in the Zagreb zone, for the general picker
 * and for the entry log, and how durations and periods are labelled in English. Small helpers turn
 * local wall-clock times into epoch milliseconds and print the resulting bounds back as local
 * text, so the expectations read as dates. Ranges start at local midnight and end on the last
 * millisecond of a day.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/duration_period.h"
#include "app/models/entry_log_range.h"
#include "app/utils/duration_format.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// The zone is named here instead of taken from the machine, so the clock-change cases give the
// same result everywhere. It is created on the first call and shared after that.
const LocalZone& zagreb()
{
    static const LocalZone zone = LocalZone::fromId("Europe/Zagreb");
    return zone;
}

qint64 at(int year, int month, int day, int hour, int minute)
{
    return zagreb().at(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

// Prints milliseconds because the ends are expected at .999; a missing bound prints as "none" and
// cannot pass for a date.
QString shown(const std::optional<QDateTime>& value)
{
    return value ? value->toTimeZone(zagreb().zone()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : "none";
}

QString range(DurationPeriod period, qint64 now)
{
    const DurationRange r = SelectedDuration{period, std::nullopt, std::nullopt}.dateRange(now, zagreb());
    return shown(r.start) + " / " + shown(r.end);
}

QString entryRange(DurationPeriod period, qint64 now)
{
    const auto [start, end] = entryLogRangeFor({period, std::nullopt, std::nullopt}, now, zagreb());
    return shown(zagreb().toLocal(start)) + " / " + shown(zagreb().toLocal(end));
}

} // namespace

TEST(DurationPeriodRange, CountsCalendarDaysOfTheLocalZone)
{
    // Stops the test if the zone did not load under its own id, since the expected texts are
    // Zagreb wall-clock times.
    ASSERT_EQ(zagreb().id(), "Europe/Zagreb");
    struct Case {
        DurationPeriod period;
        qint64 now;
        const char* expected;
    };
    const qint64 wednesday = at(2026, 1, 14, 15, 0);
    // Weeks begin on Monday, and the current week ends today, whereas the current month runs to
    // its last day even on the 2nd. The last 7 days go back seven dates and include today, so 23
    // to 30 March covers eight. Days must be counted on the calendar: from 26 October 23:30, going
    // back 30 times 24 hours lands on 27 September 00:30 because of the autumn change, a day later
    // than the expected 26 September.
    const Case cases[] = {
        {DurationPeriod::today, wednesday, "2026-01-14 00:00:00.000 / 2026-01-14 23:59:59.999"},
        {DurationPeriod::previousWeek, wednesday, "2026-01-05 00:00:00.000 / 2026-01-11 23:59:59.999"},
        {DurationPeriod::currentWeek, wednesday, "2026-01-12 00:00:00.000 / 2026-01-14 23:59:59.999"},
        {DurationPeriod::currentWeek, at(2026, 1, 12, 8, 0), "2026-01-12 00:00:00.000 / 2026-01-12 23:59:59.999"},
        {DurationPeriod::currentWeek, at(2026, 1, 18, 8, 0), "2026-01-12 00:00:00.000 / 2026-01-18 23:59:59.999"},
        {DurationPeriod::previousMonth, wednesday, "2025-12-01 00:00:00.000 / 2025-12-31 23:59:59.999"},
        {DurationPeriod::currentMonth, at(2026, 3, 2, 9, 0), "2026-03-01 00:00:00.000 / 2026-03-31 23:59:59.999"},
        // 00:30 after the 23-hour spring day: yesterday is that day, not the one 24 h back.
        {DurationPeriod::yesterday, at(2026, 3, 30, 0, 30), "2026-03-29 00:00:00.000 / 2026-03-29 23:59:59.999"},
        {DurationPeriod::last7Days, at(2026, 3, 30, 0, 30), "2026-03-23 00:00:00.000 / 2026-03-30 23:59:59.999"},
        // After the 25-hour autumn day.
        {DurationPeriod::yesterday, at(2026, 10, 26, 23, 30), "2026-10-25 00:00:00.000 / 2026-10-25 23:59:59.999"},
        {DurationPeriod::last30Days, at(2026, 10, 26, 23, 30), "2026-09-26 00:00:00.000 / 2026-10-26 23:59:59.999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(range(c.period, c.now), c.expected) << static_cast<int>(c.period) << " at " << c.now;
    }

    // The same date at both ends covers that whole day, here the 23-hour one.
    const SelectedDuration oneDay = customDuration(QDate(2026, 3, 29), QDate(2026, 3, 29), zagreb());
    EXPECT_EQ(shown(oneDay.dateRange(wednesday, zagreb()).start), "2026-03-29 00:00:00.000");
    EXPECT_EQ(shown(oneDay.dateRange(wednesday, zagreb()).end), "2026-03-29 23:59:59.999");
    // A custom period without dates gives an empty range here, unlike the entry log, which reads
    // it as today.
    EXPECT_EQ(SelectedDuration::ofPeriod(DurationPeriod::custom).dateRange(wednesday, zagreb()), DurationRange{});
}

TEST(EntryLogRange, MapsThePickerPeriodsAndReadsAnIncompleteCustomRangeAsToday)
{
    const qint64 now = at(2026, 3, 30, 0, 30);
    EXPECT_EQ(entryRange(DurationPeriod::yesterday, now), "2026-03-29 00:00:00.000 / 2026-03-29 23:59:59.999");
    EXPECT_EQ(entryRange(DurationPeriod::last30Days, now), "2026-02-28 00:00:00.000 / 2026-03-30 23:59:59.999");
    EXPECT_EQ(entryRange(DurationPeriod::currentMonth, now), "2026-03-01 00:00:00.000 / 2026-03-31 23:59:59.999");
    // Never offered on the entry log: today.
    EXPECT_EQ(entryRange(DurationPeriod::previousWeek, now), entryRange(DurationPeriod::today, now));
    EXPECT_EQ(entryRange(DurationPeriod::custom, now), "2026-03-30 00:00:00.000 / 2026-03-30 23:59:59.999");

    // The times within the picked days are dropped: 15:00 on the 1st moves back to midnight and
    // 01:00 on the 3rd moves on to the end of that day.
    SelectedDuration picked{DurationPeriod::custom, zagreb().at(QDate(2026, 3, 1), QTime(15, 0)),
                            zagreb().at(QDate(2026, 3, 3), QTime(1, 0))};
    const auto [start, end] = entryLogRangeFor(picked, now, zagreb());
    EXPECT_EQ(shown(zagreb().toLocal(start)), "2026-03-01 00:00:00.000");
    EXPECT_EQ(shown(zagreb().toLocal(end)), "2026-03-03 23:59:59.999");
}

TEST(DurationFormat, HoursAndMinutesTruncatedAndPeriodLabels)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    using std::chrono::minutes;
    using std::chrono::seconds;
    EXPECT_EQ(formatHoursMinutes(minutes(0), *texts), "0m");
    // The 59 extra seconds are cut, so this does not round up to an hour; the hour part appears
    // only from 60 minutes on.
    EXPECT_EQ(formatHoursMinutes(minutes(59) + seconds(59), *texts), "59m");
    EXPECT_EQ(formatHoursMinutes(minutes(61), *texts), "1h 1m");
    EXPECT_EQ(durationPeriodLabel(DurationPeriod::custom, *texts), "Custom Period");
    EXPECT_EQ(durationPeriodLabel(DurationPeriod::last7Days, *texts), "Last 7 Days");
    EXPECT_FALSE(customDateRangeLabel(SelectedDuration::ofPeriod(DurationPeriod::custom), *texts));
    const auto label = customDateRangeLabel(customDuration(QDate(2026, 3, 1), QDate(2026, 3, 3), zagreb()), *texts);
    ASSERT_TRUE(label);
    // Only the prefix and the dash between the dates are checked, which leaves the date format
    // itself open.
    EXPECT_TRUE(label->startsWith("Custom Range: ")) << label->toStdString();
    EXPECT_TRUE(label->contains(" – "));
}
