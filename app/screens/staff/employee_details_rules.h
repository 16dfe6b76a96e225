#pragma once

#include "app/models/duration_period.h"
#include "app/models/employee_session.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// The worked time of these sessions at `nowMs`: each closed one's length, each open one's up to now.
qint64 workedTimeMs(const std::vector<EmployeeSession>& sessions, qint64 nowMs);

// The figures' caption: the two days of a custom period in the "MMMd" pattern of `localeName`, else the
// period's label.
QString employeePeriodCaption(const SelectedDuration& selection, const AppLocalizations& texts,
                              const QString& icuLocale);

// The login and logout as "date time" and "time" cells of the sessions table in `localeName`; the logout none
// while the session has none.
struct EmployeeSessionTimes {
    QString date;
    QString checkIn;
    std::optional<QString> checkOut;
};
EmployeeSessionTimes employeeSessionTimes(const EmployeeSession& session, const QString& icuLocale);

} // namespace merovin
