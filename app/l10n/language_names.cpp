/*
 * Supplies the table of languages the user can choose from, each pair holding a language tag and
 * that language's own name. LocalizationProvider::pickerLocales walks it from top to bottom and
 * resolves each tag to an application locale, so the order here is the order it returns.
 * LocalizationProvider::getLanguageName searches the same table for an entry whose first string
 * equals the tag of the resolved locale. Both depend on the tags agreeing with the locales in
 * appLocales(), so the two lists have to change together.
 */
#include "app/l10n/language_names.h"

namespace merovin {

// Keys are compared as whole strings, so they have to be spelled like a locale's tag: the
// language, then a script or region after a hyphen, as in "sr-Latn" or "pt-PT". A key with an
// underscore would still resolve in pickerLocales, because localeFromTag splits on both, but
// getLanguageName would not find it and would return the bare tag. A key whose language has no
// application locale is left out of the picker. One that resolves to a locale already listed, say
// "nn", which becomes "nb", would put that locale in the picker twice.
const std::vector<std::pair<QString, QString>>& languageNames()
{
    // Latin-script names alphabetically (Indonesian and Malay first), then Greek, Cyrillic, Hebrew, Arabic script,
    // the Indian scripts, Thai, Korean, Chinese and Japanese.
    static const std::vector<std::pair<QString, QString>> names{
        {QStringLiteral("id"), QString::fromUtf16(u"Bahasa Indonesia")},             // Bahasa Indonesia
        {QStringLiteral("ms"), QString::fromUtf16(u"Bahasa Melayu")},                // Bahasa Melayu
        {QStringLiteral("ca"), QString::fromUtf16(u"Catal\u00E0")},                  // Català
        {QStringLiteral("cs"), QString::fromUtf16(u"\u010Ce\u0161tina")},            // Čeština
        {QStringLiteral("da"), QString::fromUtf16(u"Dansk")},                        // Dansk
        {QStringLiteral("de"), QString::fromUtf16(u"Deutsch")},                      // Deutsch
        {QStringLiteral("en"), QString::fromUtf16(u"English")},                      // English
        {QStringLiteral("es"), QString::fromUtf16(u"Espa\u00F1ol")},                 // Español
        {QStringLiteral("fr"), QString::fromUtf16(u"Fran\u00E7ais")},                // Français
        {QStringLiteral("hr"), QString::fromUtf16(u"Hrvatski")},                     // Hrvatski
        {QStringLiteral("it"), QString::fromUtf16(u"Italiano")},                     // Italiano
        {QStringLiteral("hu"), QString::fromUtf16(u"Magyar")},                       // Magyar
        {QStringLiteral("nl"), QString::fromUtf16(u"Nederlands")},                   // Nederlands
        {QStringLiteral("nb"), QString::fromUtf16(u"Norsk bokm\u00E5l")},            // Norsk bokmål
        {QStringLiteral("pl"), QString::fromUtf16(u"Polski")},                       // Polski
        {QStringLiteral("pt"), QString::fromUtf16(u"Portugu\u00EAs (Brasil)")},      // Português (Brasil)
        {QStringLiteral("pt-PT"), QString::fromUtf16(u"Portugu\u00EAs (Portugal)")}, // Português (Portugal)
        {QStringLiteral("ro"), QString::fromUtf16(u"Rom\u00E2n\u0103")},             // Română
        {QStringLiteral("sk"), QString::fromUtf16(u"Sloven\u010Dina")},              // Slovenčina
        {QStringLiteral("sl"), QString::fromUtf16(u"Sloven\u0161\u010Dina")},        // Slovenščina
        {QStringLiteral("sr-Latn"), QString::fromUtf16(u"Srpski")},                  // Srpski
        {QStringLiteral("fi"), QString::fromUtf16(u"Suomi")},                        // Suomi
        {QStringLiteral("sv"), QString::fromUtf16(u"Svenska")},                      // Svenska
        {QStringLiteral("vi"), QString::fromUtf16(u"Ti\u1EBFng Vi\u1EC7t")},         // Tiếng Việt
        {QStringLiteral("tr"), QString::fromUtf16(u"T\u00FCrk\u00E7e")},             // Türkçe
        {QStringLiteral("el"), QString::fromUtf16(u"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC")}, // Ελληνικά
        {QStringLiteral("ru"), QString::fromUtf16(u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439")}, // Русский
        {QStringLiteral("uk"),
         QString::fromUtf16(u"\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430")}, // Українська
        {QStringLiteral("he"), QString::fromUtf16(u"\u05E2\u05D1\u05E8\u05D9\u05EA")},         // עברית
        {QStringLiteral("ar"), QString::fromUtf16(u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629")}, // العربية
        {QStringLiteral("ur"), QString::fromUtf16(u"\u0627\u0631\u062F\u0648")},                   // اردو
        {QStringLiteral("hi"), QString::fromUtf16(u"\u0939\u093F\u0928\u094D\u0926\u0940")},       // हिन्दी
        {QStringLiteral("mr"), QString::fromUtf16(u"\u092E\u0930\u093E\u0920\u0940")},             // मराठी
        {QStringLiteral("bn"), QString::fromUtf16(u"\u09AC\u09BE\u0982\u09B2\u09BE")},             // বাংলা
        {QStringLiteral("pa"), QString::fromUtf16(u"\u0A2A\u0A70\u0A1C\u0A3E\u0A2C\u0A40")},       // ਪੰਜਾਬੀ
        {QStringLiteral("gu"), QString::fromUtf16(u"\u0A97\u0AC1\u0A9C\u0AB0\u0ABE\u0AA4\u0AC0")}, // ગુજરાતી
        {QStringLiteral("or"), QString::fromUtf16(u"\u0B13\u0B21\u0B3C\u0B3F\u0B06")},             // ଓଡ଼ିଆ
        {QStringLiteral("ta"), QString::fromUtf16(u"\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD")},             // தமிழ்
        {QStringLiteral("te"), QString::fromUtf16(u"\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41")},       // తెలుగు
        {QStringLiteral("kn"), QString::fromUtf16(u"\u0C95\u0CA8\u0CCD\u0CA8\u0CA1")},             // ಕನ್ನಡ
        {QStringLiteral("ml"), QString::fromUtf16(u"\u0D2E\u0D32\u0D2F\u0D3E\u0D33\u0D02")},       // മലയാളം
        {QStringLiteral("th"), QString::fromUtf16(u"\u0E44\u0E17\u0E22")},                         // ไทย
        {QStringLiteral("ko"), QString::fromUtf16(u"\uD55C\uAD6D\uC5B4")},                         // 한국어
        {QStringLiteral("zh"), QString::fromUtf16(u"\u4E2D\u6587\uFF08\u7B80\u4F53\uFF09")},       // 中文（简体）
        {QStringLiteral("zh-Hant"), QString::fromUtf16(u"\u4E2D\u6587\uFF08\u7E41\u9AD4\uFF09")}, // 中文（繁體）
        {QStringLiteral("ja"), QString::fromUtf16(u"\u65E5\u672C\u8A9E")},                        // 日本語
    };
    // The vector is built on the first call and later calls return the same object, so references
    // to it and its strings stay valid until static destruction. C++ runs that initialisation once
    // even when several threads arrive together. The 46 entries pair off with the 46 application
    // locales; Serbian appears only as "sr-Latn", since appLocales() leaves out plain "sr".
    return names;
}

} // namespace merovin
