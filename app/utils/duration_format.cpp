#include "app/utils/duration_format.h"

#include "app/l10n/app_localizations.h"
#include "app/utils/date_formatter.h"

namespace merovin {

QString durationPeriodLabel(DurationPeriod period, const AppLocalizations& texts)
{
    switch (period) {
    case DurationPeriod::today:
        return texts.today();
    case DurationPeriod::yesterday:
        return texts.yesterday();
    case DurationPeriod::currentWeek:
        return texts.currentWeek();
    case DurationPeriod::previousWeek:
        return texts.previousWeek();
    case DurationPeriod::currentMonth:
        return texts.currentMonth();
    case DurationPeriod::previousMonth:
        return texts.previousMonth();
    case DurationPeriod::last7Days:
        return texts.last7Days();
    case DurationPeriod::last30Days:
        return texts.last30Days();
    case DurationPeriod::custom:
        return texts.customPeriod();
    }
    return {};
}

std::optional<QString> customDateRangeLabel(const SelectedDuration& selection, const AppLocalizations& texts)
{
    if (selection.period != DurationPeriod::custom || !selection.start || !selection.end) {
        return std::nullopt;
    }
    return texts.customRange() + QStringLiteral(": ") +
           DateFormatter::formatDateOnly(DateValue(selection.start->toMSecsSinceEpoch())) + QStringLiteral(" – ") +
           DateFormatter::formatDateOnly(DateValue(selection.end->toMSecsSinceEpoch()));
}

QString formatHoursMinutes(std::chrono::milliseconds duration, const AppLocalizations& texts)
{
    const qint64 hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count() - 60 * hours;
    if (hours < 1) {
        return texts.durationMinutes(minutes);
    }
    return texts.durationHoursMinutes(hours, minutes);
}

} // namespace merovin
