/*
 * Checks how locales from outside are reduced to those the application has. localeFromTag parses
 * text into an AppLocale, resolveAppLocale maps a locale to an application locale or to nothing,
 * and resolveDeviceLocale walks a preference list in order with English as the last resort. Two
 * smaller tests cover the name given by intlLocaleName and the writing direction.
 */
#include <gtest/gtest.h>

#include "app/l10n/locale_resolution.h"

namespace merovin {
namespace {

// Turns an unresolved locale into the word none, so the table can expect failure as an ordinary
// string.
std::string show(const std::optional<AppLocale>& l)
{
    return l ? l->name().toStdString() : std::string("none");
}

TEST(AppLocales, AreTheFortySixLocalesInOrderWithoutPlainSerbian)
{
    ASSERT_EQ(appLocales().size(), 46u);
    EXPECT_EQ(appLocaleSourceList().size(), 47u);
    EXPECT_EQ(appLocales().front().name(), "ar");
    EXPECT_EQ(appLocales()[30].name(), "pt_PT");
    EXPECT_EQ(appLocales()[35].name(), "sr_Latn");
    EXPECT_EQ(appLocales().back().name(), "zh_Hant");
    for (const auto& l : appLocales())
        EXPECT_FALSE(l.language == "sr" && l.script.isEmpty());
}

TEST(ResolveAppLocale, MapsAnyLocaleOntoAnApplicationLocale)
{
    // A script outranks the region: zh with TW gives zh_Hant, but zh with Hans and TW gives zh.
    // Serbian ends at sr_Latn even when Cyrl is asked for, and the old codes iw, in and mo become
    // he, id and ro.
    const std::pair<AppLocale, const char*> cases[] = {
        {{"pt", "", "PT"}, "pt_PT"},
        {{"pt", "", "BR"}, "pt"},
        {{"pt"}, "pt"},
        {{"zh", "", "TW"}, "zh_Hant"},
        {{"zh", "", "HK"}, "zh_Hant"},
        {{"zh", "", "MO"}, "zh_Hant"},
        {{"zh", "Hant"}, "zh_Hant"},
        {{"zh", "", "SG"}, "zh"},
        {{"zh", "", "CN"}, "zh"},
        {{"zh", "Hans", "TW"}, "zh"},
        {{"sr"}, "sr_Latn"},
        {{"sr", "Cyrl", "RS"}, "sr_Latn"},
        {{"sr", "Latn"}, "sr_Latn"},
        {{"nn", "", "NO"}, "nb"},
        {{"no"}, "nb"},
        {{"nb"}, "nb"},
        {{"iw", "", "IL"}, "he"},
        {{"in"}, "id"},
        {{"mo"}, "ro"},
        {{"en", "", "GB"}, "en"},
        {{"fr", "", "CA"}, "fr"},
        {{"de", "", "DD"}, "de"},
        {{"fa", "", "IR"}, "none"},
        {{""}, "none"},
    };
    for (const auto& [locale, expected] : cases) {
        EXPECT_EQ(show(resolveAppLocale(locale)), expected) << locale.name().toStdString();
    }
}

TEST(ResolveDeviceLocale, TakesTheFirstPreferredLocaleThatResolves)
{
    EXPECT_EQ(resolveDeviceLocale({{"fr", "", "CA"}, {"de"}}).name(), "fr");
    // fa_IR does not resolve and is skipped, so the second preference decides.
    EXPECT_EQ(resolveDeviceLocale({{"fa", "", "IR"}, {"en", "", "US"}}).name(), "en");
    EXPECT_EQ(resolveDeviceLocale({{"fa"}, {"xx"}}).name(), "en");
    EXPECT_EQ(resolveDeviceLocale({}).name(), "en");
}

TEST(LocaleFromTag, ReadsLanguageScriptAndRegionFromAnyTag)
{
    // Both - and _ separate parts, and case is normalised, so ZH_hant becomes zh plus Hant. Empty
    // parts are skipped, an empty tag yields en, and of two regions the last wins: de-AT-CH gives
    // CH.
    const std::pair<const char*, AppLocale> cases[] = {
        {"pt-PT", {"pt", "", "PT"}},
        {"sr-Latn", {"sr", "Latn"}},
        {"ZH_hant", {"zh", "Hant"}},
        {"es-419", {"es", "", "419"}},
        {"", {"en"}},
        {"-de--", {"de"}},
        {"zh-Hant-TW", {"zh", "Hant", "TW"}},
        {"en-us-x-private", {"en", "", "US"}},
        {"de-AT-CH", {"de", "", "CH"}},
    };
    for (const auto& [tag, expected] : cases)
        EXPECT_EQ(localeFromTag(tag), expected) << tag;
}

TEST(IntlLocaleName, UsesTaiwanDataForTraditionalChinese)
{
    EXPECT_EQ(intlLocaleName("zh_Hant"), "zh_TW");
    // The script decides and the region gives way, so Hong Kong also gets zh_TW.
    EXPECT_EQ(intlLocaleName("zh_Hant_HK"), "zh_TW");
    EXPECT_EQ(intlLocaleName("pt_PT"), "pt_PT");
    EXPECT_EQ(intlLocaleName("sr_Latn"), "sr_Latn");
    EXPECT_EQ(intlLocaleName("de"), "de");
}

TEST(IsRightToLeft, ArabicHebrewAndUrdu)
{
    EXPECT_TRUE(isRightToLeft({"ar"}));
    EXPECT_TRUE(isRightToLeft({"he"}));
    EXPECT_TRUE(isRightToLeft({"iw"}));
    EXPECT_TRUE(isRightToLeft({"ur"}));
    EXPECT_FALSE(isRightToLeft({"en"}));
    EXPECT_FALSE(isRightToLeft({"fa"})) << "not an application language";
}

} // namespace
} // namespace merovin
