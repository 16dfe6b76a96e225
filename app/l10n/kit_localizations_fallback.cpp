#include "app/l10n/kit_localizations_fallback.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace merovin {

namespace {

bool loadFor(QTranslator& translator, const QLocale& locale)
{
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace

std::unique_ptr<QTranslator> KitLocalizationsFallback::load(const AppLocale& locale)
{
    if (locale.language == u"en")
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    const QLocale qtLocale(locale.name());
    if (loadFor(*translator, qtLocale))
        return translator;
    // A regional variant without its own translation ("pt_PT") takes its language's one ("pt_BR"), but only
    // in the same script: Latin Serbian must never get Cyrillic labels.
    const QLocale languageLocale(locale.language);
    if (languageLocale.name() != qtLocale.name() && languageLocale.script() == qtLocale.script() &&
        loadFor(*translator, languageLocale)) {
        return translator;
    }
    return nullptr;
}

} // namespace merovin
