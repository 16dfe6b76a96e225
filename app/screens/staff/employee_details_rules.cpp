/*
 * Turns a period and raw session times into text for the details screen; the caller passes the
 * locale in, and no state is kept between calls.
 */
#include "app/screens/staff/employee_details_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/utils/date_formatter.h"
#include "app/utils/duration_format.h"

namespace merovin {

QString employeePeriodCaption(const SelectedDuration& selection, const AppLocalizations& texts,
                              const QString& icuLocale)
{
    // A custom period that lacks either end falls through to its label.
    if (selection.period == DurationPeriod::custom && selection.start && selection.end) {
        return texts::dateRange(texts,
                                DateFormatter::formatSkeleton(selection.start->toMSecsSinceEpoch(), "MMMd", icuLocale),
                                DateFormatter::formatSkeleton(selection.end->toMSecsSinceEpoch(), "MMMd", icuLocale));
    }
    return durationPeriodLabel(selection.period, texts);
}

EmployeeSessionTimes employeeSessionTimes(const EmployeeSession& session, const QString& icuLocale)
{
    EmployeeSessionTimes times;
    // The date is that of the login: a session from 22:00 to 02:00 stands under the day it began.
    times.date = DateFormatter::formatSkeleton(session.loginTimeMs, "yMMMd", icuLocale);
    times.checkIn = DateFormatter::formatSkeleton(session.loginTimeMs, "Hm", icuLocale);
    if (session.logoutTimeMs) {
        times.checkOut = DateFormatter::formatSkeleton(*session.logoutTimeMs, "Hm", icuLocale);
    }
    return times;
}

} // namespace merovin
