/*
 * Checks that the error for a member that fails to load uses the catalogue's own wording, first
 * against exact texts for seven locales and then by a looser rule over the supported locales other
 * than English.
 */
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// The toast shown when a member fails to load names the member in the catalogue's own words, whatever the
// caller passes.
TEST(MemberLoadErrorTexts, EachCatalogueNamesTheMemberInItsOwnWords)
{
    const struct {
        AppLocale locale;
        const char16_t* expected;
    } cases[] = {
        {{"de"}, u"Fehler beim Laden der Mitgliedsdaten"},
        {{"ja"}, u"会員データの読み込みエラー"},
        {{"ar"}, u"خطأ في تحميل بيانات العضو"},
        {{"nl"}, u"Fout bij laden van ledengegevens"},
        {{"pl"}, u"Błąd wczytywania danych członka"},
        {{"sr", "Latn"}, u"Greška pri učitavanju podataka o članu"},
        {{"pt", {}, "PT"}, u"Erro ao carregar os dados do membro"},
    };
    for (const auto& c : cases) {
        const auto texts = lookupAppLocalizations(c.locale);
        EXPECT_EQ(texts->errorLoadingItemData(QStringLiteral("member")), s(c.expected))
            << c.locale.name().toStdString();
    }
    for (const AppLocale& locale : AppLocalizations::supportedLocales()) {
        // English is skipped because "member" is an ordinary word of that language and may rightly
        // appear in its text.
        if (locale.language == QStringLiteral("en")) {
            continue;
        }
        const auto texts = lookupAppLocalizations(locale);
        const QString shown = texts->errorLoadingItemData(QStringLiteral("member"));
        // Finding the passed word would mean that the argument had been inserted into the
        // translation.
        EXPECT_FALSE(shown.contains(QStringLiteral("member"))) << shown.toStdString();
        // A leftover "{0}" would mean a placeholder that was never filled.
        EXPECT_FALSE(shown.contains(QStringLiteral("{0}"))) << shown.toStdString();
    }
}

} // namespace
} // namespace merovin
