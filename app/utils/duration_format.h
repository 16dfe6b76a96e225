#pragma once

#include "app/models/duration_period.h"

#include <QString>
#include <chrono>
#include <optional>

namespace merovin {

class AppLocalizations;

QString durationPeriodLabel(DurationPeriod period, const AppLocalizations& texts);
// "Custom Range: <start> – <end>" (medium dates) for a custom choice with both dates; else none.
std::optional<QString> customDateRangeLabel(const SelectedDuration& selection, const AppLocalizations& texts);
// "<m>m" below an hour, else "<h>h <m>m"; whole units, truncated toward zero.
QString formatHoursMinutes(std::chrono::milliseconds duration, const AppLocalizations& texts);

} // namespace merovin
