/*
 * Turns a chosen reporting period and a measured duration into localized labels. The wording comes
 * from the catalogue passed in, and the functions share no state.
 */
#include "app/utils/duration_format.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/utils/date_formatter.h"

namespace merovin {

QString durationPeriodLabel(DurationPeriod period, const AppLocalizations& texts)
{
    switch (period) {
    case DurationPeriod::today:
        return texts::today(texts);
    case DurationPeriod::yesterday:
        return texts::yesterday(texts);
    case DurationPeriod::currentWeek:
        return texts::currentWeek(texts);
    case DurationPeriod::previousWeek:
        return texts::previousWeek(texts);
    case DurationPeriod::currentMonth:
        return texts::currentMonth(texts);
    case DurationPeriod::previousMonth:
        return texts::previousMonth(texts);
    case DurationPeriod::last7Days:
        return texts::last7Days(texts);
    case DurationPeriod::last30Days:
        return texts::last30Days(texts);
    case DurationPeriod::custom:
        return texts::customPeriod(texts);
    }
    // No default case above, so a value outside the listed enumerators ends here with an empty
    // label.
    return {};
}

std::optional<QString> customDateRangeLabel(const SelectedDuration& selection, const AppLocalizations& texts)
{
    // Both dates are checked before they are dereferenced below; a custom choice with one date
    // missing gives no label rather than half a range.
    if (selection.period != DurationPeriod::custom || !selection.start || !selection.end) {
        return std::nullopt;
    }
    return texts::customRange(texts) + QStringLiteral(": ") +
           DateFormatter::formatDateOnly(DateValue(selection.start->toMSecsSinceEpoch())) + QStringLiteral(" – ") +
           DateFormatter::formatDateOnly(DateValue(selection.end->toMSecsSinceEpoch()));
}

QString formatHoursMinutes(std::chrono::milliseconds duration, const AppLocalizations& texts)
{
    const qint64 hours = std::chrono::duration_cast<std::chrono::hours>(duration).count();
    // The whole hours are taken off the total minutes: 5,430,000 ms is 1 hour and 90 minutes in
    // total, so 90 - 60 = 30 remains and the spare 30 seconds are dropped.
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count() - 60 * hours;
    if (hours < 1) {
        return texts::durationMinutes(texts, minutes);
    }
    return texts::durationHoursMinutes(texts, hours, minutes);
}

} // namespace merovin
