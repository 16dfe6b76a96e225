/*
 * Maps arbitrary locales, language tags and device preferences onto the fixed set of application
 * locales. localeFromTag parses a tag, resolveAppLocale finds the closest application locale, and
 * resolveDeviceLocale applies that to a preference list. Both locale lists are built once from
 * makeSourceList and stay unchanged, so references to them can be kept. intlLocaleName stands
 * apart: it yields the name used for formatting, not for choosing texts.
 */
#include "app/l10n/locale_resolution.h"

#include <unicode/locid.h>

namespace merovin {

namespace {

QString normalisedLanguage(const QString& language)
{
    const QString code = canonicalLanguageCode(language);
    // Norwegian has a single application locale, "nb", so the general code "no" and Nynorsk "nn"
    // are both sent there; otherwise they would match no candidate.
    if (code == u"no" || code == u"nn")
        return QStringLiteral("nb");
    return code;
}

std::vector<AppLocale> makeSourceList()
{
    std::vector<AppLocale> list;
    for (const char* code :
         {"ar", "bn", "ca", "cs", "da", "de", "el", "en", "es", "fi", "fr", "gu", "he", "hi", "hr",
          "hu", "id", "it", "ja", "kn", "ko", "ml", "mr", "ms", "nb", "nl", "or", "pa", "pl", "pt"}) {
        list.emplace_back(QString::fromLatin1(code));
    }
    list.emplace_back(QStringLiteral("pt"), QString(), QStringLiteral("PT"));
    for (const char* code : {"ro", "ru", "sk", "sl", "sr"})
        list.emplace_back(QString::fromLatin1(code));
    list.emplace_back(QStringLiteral("sr"), QStringLiteral("Latn"));
    for (const char* code : {"sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"}) {
        list.emplace_back(QString::fromLatin1(code));
    }
    list.emplace_back(QStringLiteral("zh"), QStringLiteral("Hant"));
    return list;
}

} // namespace

const std::vector<AppLocale>& appLocaleSourceList()
{
    static const std::vector<AppLocale> list = makeSourceList();
    return list;
}

const std::vector<AppLocale>& appLocales()
{
    static const std::vector<AppLocale> locales = [] {
        std::vector<AppLocale> out;
        for (const auto& l : appLocaleSourceList()) {
            // With plain "sr" dropped here, a Serbian request, even "sr_Cyrl", resolves to
            // "sr_Latn".
            if (l.language == u"sr" && l.script.isEmpty())
                continue;
            out.push_back(l);
        }
        return out;
    }();
    return locales;
}

std::optional<AppLocale> resolveAppLocale(const AppLocale& locale)
{
    const QString language = normalisedLanguage(locale.language);
    const QString region = canonicalRegionCode(locale.region);
    QString script = locale.script;
    // Chinese from Taiwan, Hong Kong or Macao without a script is taken as Traditional: "zh_HK"
    // gives "zh_Hant", while an explicit "zh_Hans_HK" keeps its script and ends at plain "zh".
    if (script.isEmpty() && language == u"zh" && (region == u"TW" || region == u"HK" || region == u"MO")) {
        script = QStringLiteral("Hant");
    }
    std::vector<const AppLocale*> candidates;
    for (const auto& l : appLocales()) {
        if (l.language == language)
            candidates.push_back(&l);
    }
    if (candidates.empty())
        return std::nullopt;
    // Script is tried before region, then the plain language. The first candidate is the last
    // resort, needed for Serbian, which has no plain entry.
    for (const AppLocale* c : candidates) {
        if (!c->script.isEmpty() && c->script == script)
            return *c;
    }
    for (const AppLocale* c : candidates) {
        if (!c->region.isEmpty() && c->region == region)
            return *c;
    }
    for (const AppLocale* c : candidates) {
        if (c->script.isEmpty() && c->region.isEmpty())
            return *c;
    }
    return *candidates.front();
}

AppLocale resolveDeviceLocale(const std::vector<AppLocale>& preferred)
{
    for (const auto& locale : preferred) {
        if (auto resolved = resolveAppLocale(locale))
            return *resolved;
    }
    return AppLocale(QStringLiteral("en"));
}

AppLocale localeFromTag(const QString& tag)
{
    QStringList pieces;
    for (const QString& dash : tag.split(u'-')) {
        for (const QString& piece : dash.split(u'_')) {
            if (!piece.isEmpty())
                pieces.push_back(piece);
        }
    }
    if (pieces.isEmpty())
        return AppLocale(QStringLiteral("en"));
    AppLocale locale(pieces.front().toLower());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        // Length alone decides what a piece means: "es-419" gives region "419", "zh-hant-tw" gives
        // script "Hant" and region "TW", and pieces of other lengths are ignored.
        if (piece.size() == 2 || piece.size() == 3) {
            locale.region = piece.toUpper();
        } else if (piece.size() == 4) {
            locale.script = piece.left(1).toUpper() + piece.mid(1).toLower();
        }
    }
    return locale;
}

QString intlLocaleName(const QString& localeName)
{
    if (localeName.startsWith(u"zh_Hant"))
        return QStringLiteral("zh_TW");
    const icu::Locale canonical = icu::Locale::createCanonical(localeName.toUtf8().constData());
    if (canonical.isBogus())
        return localeName;
    return QString::fromUtf8(canonical.getName());
}

bool isRightToLeft(const AppLocale& locale)
{
    const QString language = normalisedLanguage(locale.language);
    return language == u"ar" || language == u"he" || language == u"ur";
}

} // namespace merovin
