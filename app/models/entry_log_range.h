#pragma once

#include "app/models/duration_period.h"

#include <utility>

namespace merovin {

// The periods the entry log offers.
enum class EntryLogTimeFilter { today, yesterday, last7Days, last30Days, thisMonth, custom };

// The entry log's filter for a period; the week periods and the previous month (never offered) read as today.
EntryLogTimeFilter entryLogTimeFilterFor(DurationPeriod period);

// (start, end) in epoch milliseconds, both inclusive, in calendar days of `zone`; a custom filter missing
// either date reads as today.
std::pair<qint64, qint64> entryLogRange(EntryLogTimeFilter filter, const std::optional<QDateTime>& customEnd,
                                        const std::optional<QDateTime>& customStart, qint64 nowMs,
                                        const LocalZone& zone);
std::pair<qint64, qint64> entryLogRangeFor(const SelectedDuration& selection, qint64 nowMs, const LocalZone& zone);

} // namespace merovin
