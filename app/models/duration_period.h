#pragma once

#include "platform/async/local_zone.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace merovin {

// The spans a period picker offers, relative to today, or a custom range of days.
enum class DurationPeriod {
    today,
    yesterday,
    currentWeek,
    previousWeek,
    currentMonth,
    previousMonth,
    last7Days,
    last30Days,
    custom
};

// A span as local date-times, both ends inclusive; either is none for a custom choice without dates.
struct DurationRange {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    bool operator==(const DurationRange&) const = default;
};

// A picker's choice: a period, with its days only when custom.
struct SelectedDuration {
    DurationPeriod period = DurationPeriod::today;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;

    // The period without dates.
    static SelectedDuration ofPeriod(DurationPeriod period) { return {period, std::nullopt, std::nullopt}; }

    // Counted in calendar days of `zone` around `nowMs`: a day starts at 00:00:00.000 and ends at
    // 23:59:59.999; a week starts on Monday; custom gives its own dates unchanged.
    DurationRange dateRange(qint64 nowMs, const LocalZone& zone) const;
    // The same for the process clock and zone.
    DurationRange dateRange() const;

    bool operator==(const SelectedDuration&) const = default;
};

// The first instant of `date` and its last millisecond, in `zone`.
QDateTime startOfLocalDay(QDate date, const LocalZone& zone);
QDateTime endOfLocalDay(QDate date, const LocalZone& zone);

// A custom choice of the days from `first` to `last` (whole days).
SelectedDuration customDuration(QDate first, QDate last, const LocalZone& zone);

// The periods a picker offers, in display order.
using DurationPickerConfig = QList<DurationPeriod>;
DurationPickerConfig entryLogPickerConfig();
DurationPickerConfig staffPickerConfig();

} // namespace merovin
