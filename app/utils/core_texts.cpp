#include "app/utils/core_texts.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"

namespace merovin::core_texts {

namespace {

// A fresh catalogue of the current application locale at every use.
std::unique_ptr<AppLocalizations> texts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

} // namespace

QString unknown()
{
    return texts()->unknown();
}
QString invalidFormat()
{
    return texts()->invalidFormat();
}
QString invalidDate()
{
    return texts()->invalidDate();
}
QString notSet()
{
    return texts()->notSet();
}
QString expiredToday()
{
    return texts()->expiredToday();
}
QString expiredYesterday()
{
    return texts()->expiredYesterday();
}
QString expiredDaysAgo(int days)
{
    return texts()->expiredDaysAgo(days);
}
QString expiresToday()
{
    return texts()->expiresToday();
}
QString expiresTomorrow()
{
    return texts()->expiresTomorrow();
}
QString daysLeft(int days)
{
    return texts()->daysLeft(days);
}

} // namespace merovin::core_texts
