/*
 * Picks the message catalogue for a locale and creates it. A locale is first reduced to a registry
 * key, which must match an entry exactly, and that entry's create() builds the texts. The
 * delegate's load goes through the same lookup, which throws when no entry matches, so a caller
 * can ask isSupported about the language first.
 */
#include "app/l10n/app_localizations.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/locale_resolution.h"

namespace merovin {

namespace {

const l10n::CatalogueClass* findClass(const QString& language, const QString& script, const QString& region)
{
    for (const auto& c : l10n::catalogueClasses()) {
        if (language == QLatin1String(c.language) && script == QLatin1String(c.script) &&
            region == QLatin1String(c.region)) {
            return &c;
        }
    }
    return nullptr;
}

const l10n::CatalogueClass* classFor(const AppLocale& locale)
{
    const QString language = canonicalLanguageCode(locale.language);
    const QString region = canonicalRegionCode(locale.region);
    // A variant is kept only in these three cases; any other script or region is dropped, so
    // "pt_BR" looks up plain "pt". A variant that the registry lacks yields null, with no second
    // try at the plain language.
    if (language == u"sr" && locale.script == u"Latn")
        return findClass(language, locale.script, {});
    if (language == u"zh" && locale.script == u"Hant")
        return findClass(language, locale.script, {});
    if (language == u"pt" && region == u"PT")
        return findClass(language, {}, region);
    return findClass(language, {}, {});
}

} // namespace

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale)
{
    const l10n::CatalogueClass* c = classFor(locale);
    if (!c) {
        throw UnsupportedLocaleError(
            QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\".")
                .arg(locale.name())
                .toStdString());
    }
    return c->create();
}

bool AppLocalizationsDelegate::isSupported(const AppLocale& locale)
{
    return findClass(canonicalLanguageCode(locale.language), {}, {}) != nullptr;
}

const std::vector<AppLocale>& AppLocalizations::supportedLocales()
{
    return appLocaleSourceList();
}

const QString& texts::localeName(const AppLocalizations& texts)
{
    return texts.localeName();
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const AppLocale& locale)
{
    return lookupAppLocalizations(locale);
}

} // namespace merovin
