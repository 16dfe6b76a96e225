/*
 * Turns a chosen period into a range of epoch milliseconds. A period is first mapped to a filter,
 * the filter to a first and last calendar day, and the days to instants through the zone, so the
 * day boundaries follow that zone.
 */
#include "app/models/entry_log_range.h"

namespace merovin {

EntryLogTimeFilter entryLogTimeFilterFor(DurationPeriod period)
{
    switch (period) {
    case DurationPeriod::yesterday:
        return EntryLogTimeFilter::yesterday;
    case DurationPeriod::last7Days:
        return EntryLogTimeFilter::last7Days;
    case DurationPeriod::last30Days:
        return EntryLogTimeFilter::last30Days;
    case DurationPeriod::currentMonth:
        return EntryLogTimeFilter::thisMonth;
    case DurationPeriod::custom:
        return EntryLogTimeFilter::custom;
    case DurationPeriod::today:
    case DurationPeriod::currentWeek:
    case DurationPeriod::previousWeek:
    case DurationPeriod::previousMonth:
        return EntryLogTimeFilter::today;
    }
    return EntryLogTimeFilter::today;
}

std::pair<qint64, qint64> entryLogRange(EntryLogTimeFilter filter, const std::optional<QDateTime>& customEnd,
                                        const std::optional<QDateTime>& customStart, qint64 nowMs,
                                        const LocalZone& zone)
{
    const QDate today = zone.calendarDay(nowMs);
    // The end is taken from the start of the following day rather than by adding 24 hours, so a
    // day made longer or shorter by a clock change is still covered in full.
    const auto days = [&zone](QDate first, QDate last) {
        return std::pair{zone.startOfDayMs(first), zone.startOfDayMs(last.addDays(1)) - 1};
    };
    switch (filter) {
    case EntryLogTimeFilter::today:
        break;
    case EntryLogTimeFilter::yesterday:
        return days(today.addDays(-1), today.addDays(-1));
    case EntryLogTimeFilter::last7Days:
        return days(today.addDays(-7), today);
    case EntryLogTimeFilter::last30Days:
        return days(today.addDays(-30), today);
    case EntryLogTimeFilter::thisMonth: {
        const QDate first(today.year(), today.month(), 1);
        // The month runs to its last day even when that lies ahead of today. Going to the next
        // first and back one day suits months of different lengths: 1 March 2024 less a day is 29
        // February.
        return days(first, first.addMonths(1).addDays(-1));
    }
    case EntryLogTimeFilter::custom:
        // Only the calendar days of the two dates count and their times of day are dropped; an
        // invalid date is treated like a missing one.
        if (customStart && customEnd && customStart->isValid() && customEnd->isValid()) {
            return days(zone.calendarDay(customStart->toMSecsSinceEpoch()),
                        zone.calendarDay(customEnd->toMSecsSinceEpoch()));
        }
        break;
    }
    return days(today, today);
}

std::pair<qint64, qint64> entryLogRangeFor(const SelectedDuration& selection, qint64 nowMs, const LocalZone& zone)
{
    // The end is passed before the start, matching the parameter order of entryLogRange.
    return entryLogRange(entryLogTimeFilterFor(selection.period), selection.end, selection.start, nowMs, zone);
}

} // namespace merovin
