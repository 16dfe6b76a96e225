/*
 * Checks that a label's capitals follow its language, by comparing whole strings for Turkic,
 * Greek, German and other samples, and that the locale may also be given as a plain name.
 */
#include <gtest/gtest.h>

#include "app/l10n/upper_case_label.h"

namespace merovin {
namespace {

TEST(UpperCaseLabel, FollowsTheRulesOfTheLanguage)
{
    struct Case {
        const char16_t* text;
        const char* language;
        const char16_t* expected;
    };
    // Greek capitals drop the accent, but a lone ή keeps it. In άι the lost accent would let the
    // two vowels read as one sound, so the iota gains a diaeresis: ΑΪ.
    const Case cases[] = {
        {u"istanbul", "tr", u"\u0130STANBUL"},
        {u"istanbul", "az", u"\u0130STANBUL"},
        {u"istanbul", "en", u"ISTANBUL"},
        {u"stra\u00DFe", "de", u"STRASSE"},
        {u"\u03BA\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1", "el",
         u"\u039A\u0391\u039B\u0397\u039C\u0395\u03A1\u0391"},
        {u"\u03AE", "el", u"\u0389"},
        {u"\u03B1 \u03AE \u03B2", "el", u"\u0391 \u0389 \u0392"},
        {u"\u03AC\u03B9", "el", u"\u0391\u03AA"},
        {u"\u03C0\u03C1\u03C9\u03CA\u03BD\u03CC", "el", u"\u03A0\u03A1\u03A9\u03AA\u039D\u039F"},
        {u"\u0390\u03B9", "el", u"\u03AA\u0399"},
        {u"Members", "pt", u"MEMBERS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upperCaseLabel(QString::fromUtf16(c.text), AppLocale(c.language)), QString::fromUtf16(c.expected))
            << c.language;
    }
}

TEST(UpperCaseLabel, TakesACatalogueLocaleName)
{
    EXPECT_EQ(upperCaseLabel(QStringLiteral("istanbul"), QStringLiteral("tr")), QString::fromUtf16(u"\u0130STANBUL"));
    // ß grows to two letters, so the result can be longer than the input.
    EXPECT_EQ(upperCaseLabel(QStringLiteral("stra\u00DFe"), QStringLiteral("pt_PT")), "STRASSE");
}

} // namespace
} // namespace merovin
