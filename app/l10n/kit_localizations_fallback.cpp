#include "app/l10n/kit_localizations_fallback.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace merovin {

std::unique_ptr<QTranslator> KitLocalizationsFallback::load(const AppLocale& locale)
{
    if (locale.language == u"en")
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    const QLocale qtLocale(locale.name());
    if (!translator->load(qtLocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    return translator;
}

} // namespace merovin
