/*
 * Turns a picked period into a start and end in local time. The current instant is first mapped to
 * a calendar day of the zone, the period is worked out in whole days from there, and only then are
 * the two days turned into date-times. Custom choices skip this and return the dates stored when
 * they were made.
 */
#include "app/models/duration_period.h"

#include "platform/async/clock.h"

namespace merovin {

namespace {

QDate firstOfMonth(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

QDateTime startOfLocalDay(QDate date, const LocalZone& zone)
{
    return zone.startOfDay(date);
}

QDateTime endOfLocalDay(QDate date, const LocalZone& zone)
{
    // Taking 1 ms off the next day's start, rather than adding 24 hours to this one, stays right
    // on days when the clocks change.
    return zone.toLocal(zone.startOfDayMs(date.addDays(1)) - 1);
}

DurationRange SelectedDuration::dateRange(qint64 nowMs, const LocalZone& zone) const
{
    const QDate today = zone.calendarDay(nowMs);
    const auto days = [&zone](QDate first, QDate last) {
        return DurationRange{startOfLocalDay(first, zone), endOfLocalDay(last, zone)};
    };
    switch (period) {
    case DurationPeriod::today:
        return days(today, today);
    case DurationPeriod::yesterday:
        return days(today.addDays(-1), today.addDays(-1));
    case DurationPeriod::currentWeek:
        // Qt numbers Monday 1 to Sunday 7, so a Wednesday moves back 2 days. The range stops at
        // today, not at Sunday.
        return days(today.addDays(1 - today.dayOfWeek()), today);
    case DurationPeriod::previousWeek: {
        // On a Wednesday this goes back 3 + 6 = 9 days, to the Monday of the week before.
        const QDate monday = today.addDays(-(today.dayOfWeek() + 6));
        return days(monday, monday.addDays(6));
    }
    case DurationPeriod::currentMonth:
        // Runs to the month's last day, which may lie ahead of today. Stepping back from the next
        // month's first day handles every month length.
        return days(firstOfMonth(today), firstOfMonth(today).addMonths(1).addDays(-1));
    case DurationPeriod::previousMonth: {
        const QDate first = firstOfMonth(today).addMonths(-1);
        return days(first, firstOfMonth(today).addDays(-1));
    }
    case DurationPeriod::last7Days:
        // Today and the seven days before it: on the 10th the range starts on the 3rd.
        return days(today.addDays(-7), today);
    case DurationPeriod::last30Days:
        return days(today.addDays(-30), today);
    case DurationPeriod::custom:
        return {start, end};
    }
    return {};
}

DurationRange SelectedDuration::dateRange() const
{
    return dateRange(Clock::instance().nowMs(), LocalZone::current());
}

SelectedDuration customDuration(QDate first, QDate last, const LocalZone& zone)
{
    return {DurationPeriod::custom, startOfLocalDay(first, zone), endOfLocalDay(last, zone)};
}

DurationPickerConfig entryLogPickerConfig()
{
    return {DurationPeriod::today,      DurationPeriod::yesterday,    DurationPeriod::last7Days,
            DurationPeriod::last30Days, DurationPeriod::currentMonth, DurationPeriod::custom};
}

DurationPickerConfig staffPickerConfig()
{
    return {DurationPeriod::currentMonth, DurationPeriod::previousMonth, DurationPeriod::currentWeek,
            DurationPeriod::previousWeek, DurationPeriod::last30Days,    DurationPeriod::custom};
}

} // namespace merovin
