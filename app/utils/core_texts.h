#pragma once

#include <QString>

namespace merovin::core_texts {

// The catalogue texts of the shared utilities, in the current application locale.
QString unknown();
QString invalidFormat();
QString invalidDate();
QString notSet();
QString expiredToday();
QString expiredYesterday();
QString expiredDaysAgo(int days);
QString expiresToday();
QString expiresTomorrow();
QString daysLeft(int days);

} // namespace merovin::core_texts
