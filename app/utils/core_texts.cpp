/*
 * Supplies the shared date and expiry wording to utility code that holds no catalogue of its own.
 * Each function builds a temporary ScreenTexts, passes it to the function of the same name in
 * texts, and returns the QString by value. The temporary lives until the end of that return
 * statement, and nothing is kept between calls.
 */
#include "app/utils/core_texts.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"

namespace merovin::core_texts {

namespace {

// A fresh catalogue of the current application locale at every use.
} // namespace

QString unknown()
{
    return texts::unknown(*ScreenTexts(nullptr));
}
QString invalidFormat()
{
    return texts::invalidFormat(*ScreenTexts(nullptr));
}
QString invalidDate()
{
    return texts::invalidDate(*ScreenTexts(nullptr));
}
QString notSet()
{
    return texts::notSet(*ScreenTexts(nullptr));
}
QString expiredToday()
{
    return texts::expiredToday(*ScreenTexts(nullptr));
}
QString expiredYesterday()
{
    return texts::expiredYesterday(*ScreenTexts(nullptr));
}
QString expiredDaysAgo(int days)
{
    return texts::expiredDaysAgo(*ScreenTexts(nullptr), days);
}
QString expiresToday()
{
    return texts::expiresToday(*ScreenTexts(nullptr));
}
QString expiresTomorrow()
{
    return texts::expiresTomorrow(*ScreenTexts(nullptr));
}
QString daysLeft(int days)
{
    return texts::daysLeft(*ScreenTexts(nullptr), days);
}

} // namespace merovin::core_texts
