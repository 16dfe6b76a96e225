/*
 * Remembers, under one mutex, which formatting locale names get Western digits, and adds that
 * choice to the ICU locale used for dates.
 */
#include "app/l10n/date_digits.h"

#include <mutex>
#include <set>

#include "app/l10n/locale_resolution.h"

namespace merovin {

namespace {

std::mutex& mutex()
{
    static std::mutex m;
    return m;
}

std::set<QString>& westernDigitLocales()
{
    static std::set<QString> names;
    return names;
}

} // namespace

void useWesternDigitsInDates()
{
    std::lock_guard lock(mutex());
    for (const auto& locale : appLocaleSourceList())
        westernDigitLocales().insert(intlLocaleName(locale.name()));
}

// Names match only in the form intlLocaleName gives: "zh_TW" is found, "zh_Hant" is not. Once
// registered, "ar" becomes "ar@numbers=latn".
icu::Locale dateFormattingLocale(const QString& intlName)
{
    icu::Locale locale(intlName.toUtf8().constData());
    bool western = false;
    {
        std::lock_guard lock(mutex());
        western = westernDigitLocales().count(intlName) > 0;
    }
    if (western) {
        UErrorCode status = U_ZERO_ERROR;
        locale.setKeywordValue("numbers", "latn", status);
    }
    return locale;
}

} // namespace merovin
