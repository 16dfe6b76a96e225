/*
 * Tests the path from a count to finished message text. pluralCategory turns a locale and a whole
 * number into a category, choosePluralForm combines that with the forms an entry really has, and
 * formatEntry writes the chosen form with its arguments put in. The last two tests look at the
 * pieces beneath: substituteArguments fills numbered marks, and MessageArg turns values into text.
 */
#include <gtest/gtest.h>

#include "app/l10n/message_format.h"
#include "app/l10n/plural_rules.h"

namespace merovin::l10n {
namespace {

// Short names keep the tables below readable; X stands for other because O is taken by one.
constexpr PluralCategory Z = PluralCategory::zero, O = PluralCategory::one, T = PluralCategory::two,
                         F = PluralCategory::few, M = PluralCategory::many, X = PluralCategory::other;

// The CLDR categories that the language families' catalogues rely on, for whole numbers.
TEST(PluralCategory, MatchesTheRulesOfEachLanguageFamily)
{
    struct Case {
        const char* locale;
        qint64 count;
        PluralCategory expected;
    };
    // Several rules look at the last digits, not at the whole number. Croatian 21 and 101 are one
    // and 24 is few, yet 11, 12 and 111 are other; Slovenian 102 is two and 104 is few. Related
    // languages still differ: 21 is one in Russian but many in Polish, and 0 is one in pt but
    // other in pt_PT.
    const Case cases[] = {
        {"en", 0, X},    {"en", 1, O},       {"en", 2, X},       {"en", 21, X},      {"fr", 0, O},   {"fr", 1, O},
        {"fr", 2, X},    {"fr", 1000000, M}, {"pt", 0, O},       {"pt", 1, O},       {"pt", 2, X},   {"pt_PT", 0, X},
        {"pt_PT", 1, O}, {"hi", 0, O},       {"kn", 0, O},       {"hi", 2, X},       {"he", 1, O},   {"he", 2, T},
        {"he", 3, X},    {"he", 11, X},      {"hr", 1, O},       {"hr", 21, O},      {"hr", 101, O}, {"hr", 2, F},
        {"hr", 24, F},   {"hr", 104, F},     {"hr", 5, X},       {"hr", 11, X},      {"hr", 12, X},  {"hr", 111, X},
        {"sr", 21, O},   {"sr_Latn", 22, F}, {"sr_Latn", 11, X}, {"sr_Latn", 0, X},  {"ru", 0, M},   {"ru", 1, O},
        {"ru", 2, F},    {"ru", 5, M},       {"ru", 21, O},      {"ru", 111, M},     {"uk", 21, O},  {"uk", 22, F},
        {"uk", 25, M},   {"pl", 1, O},       {"pl", 22, F},      {"pl", 21, M},      {"pl", 0, M},   {"cs", 1, O},
        {"cs", 3, F},    {"cs", 5, X},       {"sk", 4, F},       {"sl", 1, O},       {"sl", 101, O}, {"sl", 2, T},
        {"sl", 102, T},  {"sl", 3, F},       {"sl", 104, F},     {"sl", 0, X},       {"sl", 5, X},   {"ro", 0, F},
        {"ro", 1, O},    {"ro", 2, F},       {"ro", 19, F},      {"ro", 20, X},      {"ro", 101, F}, {"ro", 120, X},
        {"ar", 0, Z},    {"ar", 1, O},       {"ar", 2, T},       {"ar", 3, F},       {"ar", 11, M},  {"ar", 100, X},
        {"it", 1, O},    {"it", 1000000, M}, {"it", 5, X},       {"es", 1000000, M}, {"ja", 1, X},   {"ko", 1, X},
        {"id", 1, X},    {"ms", 1, X},       {"zh_Hant", 1, X},  {"th", 1, X},       {"vi", 1, X},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pluralCategory(QString::fromLatin1(c.locale), c.count), c.expected) << c.locale << " " << c.count;
    }
}

// Builds an entry whose count is argument 0 and which uses no constant. nullptr marks a form the
// entry lacks; other is filled in for all entries because the choice ends there when nothing else
// fits.
CatalogueEntry entry(const char16_t* zero, const char16_t* one, const char16_t* two, const char16_t* few,
                     const char16_t* many)
{
    return pluralEntry(0, false, 0, zero, one, two, few, many, u"other");
}

TEST(ChoosePluralForm, ExactFormsFirstThenTheCategoryThenTheFallbacks)
{
    struct Case {
        CatalogueEntry entry;
        const char* locale;
        qint64 count;
        PluralCategory expected;
    };
    const auto full = entry(u"z", u"o", u"t", u"f", u"m");
    const auto oneOther = entry(nullptr, u"o", nullptr, nullptr, nullptr);
    const auto withZero = entry(u"z", u"o", nullptr, nullptr, nullptr);
    const auto oneFew = entry(nullptr, u"o", nullptr, u"f", nullptr);
    const auto withTwo = entry(nullptr, u"o", u"t", nullptr, nullptr);
    // The choice tries a form for exactly 0, 1 or 2, then the form of the language's category,
    // then few where two is missing, and finally other. Slovenian 102 has category two: withTwo
    // gives two, while oneOther has neither two nor few and ends at other.
    const Case cases[] = {
        {withZero, "en", 0, Z},                              // exact zero even though English has no zero category
        {oneOther, "en", 0, X},                              // no zero form: the category decides
        {withZero, "ja", 1, O},                              // exact one even though Japanese says other
        {oneOther, "ja", 5, X},       {withTwo, "en", 2, T}, // exact two
        {oneOther, "hi", 0, O},                              // Hindi puts 0 in one
        {oneFew, "sl", 2, F},                                // Slovenian two without a two form falls to few
        {oneOther, "sl", 102, X},     {withTwo, "sl", 102, T},
        {oneFew, "ar", 2, F},                                 // exact two missing: the category two falls to few
        {oneOther, "fr", 1000000, X},                         // many missing falls to other
        {full, "fr", 1000000, M},     {oneOther, "ru", 5, X}, // many missing
        {full, "ru", 0, Z},           {oneOther, "de", -1, X},
        {full, "ar", -3, X}, // a negative count takes other, not its absolute value's form
    };
    for (const auto& c : cases) {
        // Compares the form chosen, which can differ from the language's category: full with ru
        // and 0 gives zero, though Russian puts 0 in many.
        EXPECT_EQ(choosePluralForm(c.entry, QString::fromLatin1(c.locale), c.count), c.expected)
            << c.locale << " " << c.count;
    }
}

TEST(FormatEntry, InsertsArgumentsInOrderAndCountsWithAConstantWhenTheLanguageDoes)
{
    // The leading 1 names the argument that holds the count, so argument 1 picks the form and
    // argument 0 is merely inserted.
    const auto plural =
        pluralEntry(1, false, 0, nullptr, u"{0}: {1} thing", nullptr, nullptr, nullptr, u"{0}: {1} things ({1})");
    EXPECT_EQ(formatEntry(plural, "en", {MessageArg::text("A"), MessageArg::integer(1)}), "A: 1 thing");
    // The negative count takes other and keeps its sign at both marks.
    EXPECT_EQ(formatEntry(plural, "en", {MessageArg::text("A"), MessageArg::integer(-7)}), "A: -7 things (-7)");
    // With the flag true, the constant 3 chooses the form and the argument does not: Croatian puts
    // 3 in few and German in other, although 1 is passed both times.
    const auto constant = pluralEntry(0, true, 3, nullptr, u"one", nullptr, u"few", nullptr, u"other");
    EXPECT_EQ(formatEntry(constant, "hr", {MessageArg::integer(1)}), "few");
    EXPECT_EQ(formatEntry(constant, "de", {MessageArg::integer(1)}), "other");
}

TEST(SubstituteArguments, ReplacesOnlyMarksOfGivenArguments)
{
    // Marks may come in any order and repeat; the number inside the braces picks the argument.
    EXPECT_EQ(substituteArguments("{1} before {0}, {1} again", {MessageArg::text("a"), MessageArg::text("b")}),
              "b before a, b again");
    // An argument's own text is never read as a pattern.
    EXPECT_EQ(substituteArguments("x{0}y", {MessageArg::text("{0}{1}")}), "x{0}{1}y");
    // There is no argument 2, x is not a number and the last brace is never closed, so the text
    // stays as it is.
    EXPECT_EQ(substituteArguments("{2} {x} {", {MessageArg::text("a")}), "{2} {x} {");
}

TEST(MessageArg, WritesNumbersInAsciiDigitsAndShortestForm)
{
    // Digits are written without thousands separators.
    EXPECT_EQ(MessageArg::integer(1234567).toText(), "1234567");
    EXPECT_EQ(MessageArg::integer(-5).toText(), "-5");
    EXPECT_EQ(MessageArg::value(QVariant(2.5)).toText(), "2.5");
    // A whole double loses its fraction, so a count that arrives as 3.0 reads like an integer.
    EXPECT_EQ(MessageArg::value(QVariant(3.0)).toText(), "3");
    EXPECT_EQ(MessageArg::value(QVariant(0.1)).toText(), "0.1");
    EXPECT_EQ(MessageArg::value(QVariant(42)).toText(), "42");
    EXPECT_EQ(MessageArg::value(QVariant(QStringLiteral("x"))).toText(), "x");
    EXPECT_EQ(MessageArg::value(QVariant(true)).toText(), "true");
    // Text passes through unchanged, angle brackets included.
    EXPECT_EQ(MessageArg::text(QStringLiteral("<b>as is</b>")).toText(), "<b>as is</b>");
}

} // namespace
} // namespace merovin::l10n
