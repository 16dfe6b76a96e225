/*
 * Verifies how a locale becomes a catalogue object. lookupAppLocalizations picks a class by
 * language and then by script or region, returns a newly made object and throws when the language
 * has no catalogue. The delegate offers the same choice as a yes-or-no question and a load. The
 * last test compares free functions of the texts namespace with the catalogue's own members across
 * the supported locales.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_classes.h"
#include "app/l10n/texts/audience_texts.h"
#include "app/l10n/texts/member_texts.h"

namespace merovin {
namespace {

struct LookupCase {
    AppLocale locale;
    // A reference, because type_info cannot be copied; the objects typeid refers to live until the
    // program ends.
    const std::type_info& type;
    const char* localeName;
};

TEST(LookupAppLocalizations, ChoosesTheClassByLanguageScriptAndRegion)
{
    // This lookup is stricter than resolveAppLocale: zh with TW stays zh, since it takes the
    // script Hant to select AppLocalizationsZhHant, and sr without Latn stays AppLocalizationsSr.
    const LookupCase cases[] = {
        {{"en"}, typeid(AppLocalizationsEn), "en"},
        {{"en", "", "GB"}, typeid(AppLocalizationsEn), "en"},
        {{"sr"}, typeid(AppLocalizationsSr), "sr"},
        {{"sr", "Latn"}, typeid(AppLocalizationsSrLatn), "sr_Latn"},
        {{"sr", "Latn", "RS"}, typeid(AppLocalizationsSrLatn), "sr_Latn"},
        {{"sr", "Cyrl"}, typeid(AppLocalizationsSr), "sr"},
        {{"zh", "Hant"}, typeid(AppLocalizationsZhHant), "zh_Hant"},
        {{"zh", "Hant", "HK"}, typeid(AppLocalizationsZhHant), "zh_Hant"},
        {{"zh", "", "TW"}, typeid(AppLocalizationsZh), "zh"},
        {{"zh", "Hans"}, typeid(AppLocalizationsZh), "zh"},
        {{"pt", "", "PT"}, typeid(AppLocalizationsPtPt), "pt_PT"},
        {{"pt", "", "BR"}, typeid(AppLocalizationsPt), "pt"},
        {{"pt"}, typeid(AppLocalizationsPt), "pt"},
        {{"iw"}, typeid(AppLocalizationsHe), "he"},
        {{"iw", "", "IL"}, typeid(AppLocalizationsHe), "he"},
        {{"in"}, typeid(AppLocalizationsId), "id"},
        {{"mo"}, typeid(AppLocalizationsRo), "ro"},
        {{"nb", "", "NO"}, typeid(AppLocalizationsNb), "nb"},
    };
    for (const auto& c : cases) {
        const auto l10n = lookupAppLocalizations(c.locale);
        // Ends the test if the pointer is empty, since the next lines dereference it.
        ASSERT_TRUE(l10n) << c.locale.name().toStdString();
        // typeid on a reference to a polymorphic class reports the type of the object itself, so a
        // parent or sibling class would not match.
        const AppLocalizations& object = *l10n;
        EXPECT_EQ(typeid(object), c.type) << c.locale.name().toStdString();
        EXPECT_EQ(l10n->localeName(), QString::fromLatin1(c.localeName)) << c.locale.name().toStdString();
    }
}

TEST(LookupAppLocalizations, DerivedCatalogueClassesExtendTheirParents)
{
    // The temporary owner lives until the full expression ends, so the cast looks at a live
    // object. Together with the exact types checked above, success shows that AppLocalizationsPtPt
    // inherits from AppLocalizationsPt.
    EXPECT_NE(dynamic_cast<AppLocalizationsPt*>(lookupAppLocalizations({"pt", "", "PT"}).get()), nullptr);
    EXPECT_NE(dynamic_cast<AppLocalizationsSr*>(lookupAppLocalizations({"sr", "Latn"}).get()), nullptr);
    EXPECT_NE(dynamic_cast<AppLocalizationsZh*>(lookupAppLocalizations({"zh", "Hant"}).get()), nullptr);
}

TEST(LookupAppLocalizations, MakesANewObjectOnEveryCall)
{
    // Both objects stay alive while their addresses are compared; a freed first one could pass its
    // address on to the second.
    const auto a = lookupAppLocalizations({"de"});
    const auto b = lookupAppLocalizations({"de"});
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->cancel(), b->cancel());
}

TEST(LookupAppLocalizations, RejectsAnUnsupportedLocaleWithTheExactMessage)
{
    // The lookup rejects no although resolveAppLocale maps it to nb, so a caller with an arbitrary
    // locale has to resolve it first.
    const std::pair<AppLocale, const char*> cases[] = {
        {{"no"}, "AppLocalizations.delegate failed to load unsupported locale \"no\"."},
        {{"fa", "", "IR"}, "AppLocalizations.delegate failed to load unsupported locale \"fa_IR\"."},
        {{""}, "AppLocalizations.delegate failed to load unsupported locale \"\"."},
    };
    for (const auto& [locale, message] : cases) {
        try {
            lookupAppLocalizations(locale);
            // Reached when nothing was thrown; without it a missing error would pass unnoticed.
            ADD_FAILURE() << "no error for " << message;
        } catch (const UnsupportedLocaleError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(AppLocalizations, SupportedLocalesAreTheFortySevenCatalogueLocales)
{
    ASSERT_EQ(AppLocalizations::supportedLocales().size(), 47u);
    for (const auto& locale : AppLocalizations::supportedLocales()) {
        // Each supported locale must come back under its own name, so none may be swallowed by a
        // more general class: sr_Latn may not answer as sr.
        EXPECT_EQ(lookupAppLocalizations(locale)->localeName(), locale.name());
    }
}

TEST(AppLocalizationsDelegate, SupportsLanguagesRegardlessOfScriptAndRegion)
{
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported({"sr", "Cyrl"}));
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported({"en", "", "GB"}));
    EXPECT_TRUE(AppLocalizationsDelegate::isSupported({"iw"}));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported({"no"}));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported({"fa"}));
    EXPECT_FALSE(AppLocalizationsDelegate::isSupported({""}));
    EXPECT_EQ(AppLocalizationsDelegate::load({"pt", "", "PT"})->localeName(), "pt_PT");
}

// The area accessors answer what the catalogue's members answer, plural forms and arguments included.
TEST(AreaAccessors, AnswerAsTheCatalogueInEveryLanguage)
{
    for (const auto& locale : AppLocalizations::supportedLocales()) {
        const auto texts = lookupAppLocalizations(locale);
        // The variable texts does not hide the namespace, because lookup of a name before ::
        // ignores variables.
        EXPECT_EQ(texts::members(*texts), texts->members()) << locale.name().toStdString();
        EXPECT_EQ(texts::localeName(*texts), texts->localeName());
        // These counts reach different plural forms in some languages: Slovenian puts 1, 2 and 5
        // in one, two and other.
        for (const qint64 count : {1, 2, 5}) {
            EXPECT_EQ(
                texts::audienceClauseDaysAgo(*texts, QStringLiteral("Visit"), QVariant(QStringLiteral("x")), count),
                texts->audienceClauseDaysAgo(QStringLiteral("Visit"), QVariant(QStringLiteral("x")), count));
        }
    }
    // Anchors the comparison to a known German word; the loop alone would accept two sides that
    // agree on a wrong text.
    EXPECT_EQ(texts::members(*lookupAppLocalizations(AppLocale(QStringLiteral("de")))), QStringLiteral("Mitglieder"));
}

} // namespace
} // namespace merovin
