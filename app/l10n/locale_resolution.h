#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/l10n/app_locale.h"

namespace merovin {

// The 46 application locales, in their fixed order.
const std::vector<AppLocale>& appLocales();

// The 47-entry list the application locales are made from: the application locales plus plain "sr".
const std::vector<AppLocale>& appLocaleSourceList();

// The application locale that matches `locale`; none when its language has none.
std::optional<AppLocale> resolveAppLocale(const AppLocale& locale);

// The resolution of the first preferred locale that resolves; "en" when none does or the list is empty.
AppLocale resolveDeviceLocale(const std::vector<AppLocale>& preferred);

// The locale a language tag describes ("pt-PT", "sr_Latn", "es-419"); "en" for an empty tag.
AppLocale localeFromTag(const QString& tag);

// The locale name for date, number and currency formatting: "zh_TW" for any "zh_Hant..." name,
// otherwise the name in canonical form.
QString intlLocaleName(const QString& localeName);

// True for the languages written from right to left (Arabic, Hebrew, Urdu).
bool isRightToLeft(const AppLocale& locale);

} // namespace merovin
