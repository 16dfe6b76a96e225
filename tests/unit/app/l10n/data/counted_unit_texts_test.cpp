/*
 * Checks that messages holding a number pick the right word form in Polish, Czech, Arabic, Russian
 * and Ukrainian. Each test looks up one or two catalogues by language code, asserts that the right
 * one came back, and hands test::expectPluralTable a list of labelled calls and a list of rows. A
 * row holds a count and the texts expected for it, one per call and in the same order, so a new
 * call needs a new text in every row. Messages that take their number as a string are checked
 * outside the tables.
 */
#include <gtest/gtest.h>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

// Counts next to their unit words, at the counts that separate the plural categories of each language.

TEST(CountedUnitTexts, PolishAtOneTwoFiveAndTwentyTwo)
{
    const auto pl = lookupAppLocalizations({"pl"});
    // ASSERT ends the test here when another language comes back; otherwise the whole table would
    // fail and hide the real cause.
    ASSERT_EQ(pl->localeName(), "pl");
    // The case of the noun decides how many forms can be told apart. At 22 the plain counts take
    // the few form ("22 lata", against "5 lat"), while renewalsResetAfterArrivals has "wejściach"
    // and stampProgress has "pieczątek" for 2, 5 and 22 alike, with a separate form only at 1.
    test::expectPluralTable(
        {
            {"validForMonths", [&](qint64 n) { return pl->validForMonths(n); }},
            {"validForYears", [&](qint64 n) { return pl->validForYears(n); }},
            {"visitsIn weeks", [&](qint64 n) { return pl->visitsIn(n, pl->visitsPeriodWeeks(n)); }},
            {"loyaltyAnalyticsRangeDays", [&](qint64 n) { return pl->loyaltyAnalyticsRangeDays(n); }},
            {"renewalsResetAfterArrivals", [&](qint64 n) { return pl->renewalsResetAfterArrivals(n); }},
            {"stampProgress", [&](qint64 n) { return pl->stampProgress(0, n); }},
        },
        {
            {1,
             {u"1 miesiąc", u"1 rok", u"1 wejście na 1 tydzień", u"1 dzień", u"Reset odnowień po 1 wejściu",
              u"0 z 1 pieczątki"}},
            {2,
             {u"2 miesiące", u"2 lata", u"2 wejścia na 2 tygodnie", u"2 dni", u"Reset odnowień po 2 wejściach",
              u"0 z 2 pieczątek"}},
            {5,
             {u"5 miesięcy", u"5 lat", u"5 wejść na 5 tygodni", u"5 dni", u"Reset odnowień po 5 wejściach",
              u"0 z 5 pieczątek"}},
            {22,
             {u"22 miesiące", u"22 lata", u"22 wejścia na 22 tygodnie", u"22 dni", u"Reset odnowień po 22 wejściach",
              u"0 z 22 pieczątek"}},
        });
}

// Czech looks at the whole number and not at its last digit, so 1, 2 and 5 are enough to reach the
// three forms that whole counts use.
TEST(CountedUnitTexts, CzechAtOneTwoAndFive)
{
    const auto cs = lookupAppLocalizations({"cs"});
    ASSERT_EQ(cs->localeName(), "cs");
    // visitsIn gets the same count twice, once for the visits and once through visitsPeriodMonths,
    // so a row shows both nouns changing: 2 gives "2 návštěvy za 2 měsíce" and 5 gives "5 návštěv
    // za 5 měsíců".
    test::expectPluralTable(
        {
            {"validForDays", [&](qint64 n) { return cs->validForDays(n); }},
            {"validForMonths", [&](qint64 n) { return cs->validForMonths(n); }},
            {"validForYears", [&](qint64 n) { return cs->validForYears(n); }},
            {"visitsIn months", [&](qint64 n) { return cs->visitsIn(n, cs->visitsPeriodMonths(n)); }},
            {"loyaltyAnalyticsRangeDays", [&](qint64 n) { return cs->loyaltyAnalyticsRangeDays(n); }},
            {"stampProgress", [&](qint64 n) { return cs->stampProgress(0, n); }},
        },
        {
            {1, {u"1 den", u"1 měsíc", u"1 rok", u"1 návštěva za 1 měsíc", u"1 den", u"0 z 1 razítka"}},
            {2, {u"2 dny", u"2 měsíce", u"2 roky", u"2 návštěvy za 2 měsíce", u"2 dny", u"0 z 2 razítek"}},
            {5, {u"5 dní", u"5 měsíců", u"5 let", u"5 návštěv za 5 měsíců", u"5 dní", u"0 z 5 razítek"}},
        });
    // The arrivals and the sign-up window read the same whatever the number.
    EXPECT_EQ(cs->arrivalsCount(QStringLiteral("2"), QStringLiteral("10")), test::s(u"Vstupy: 2 / 10"));
    // The number arrives as a string, so the catalogue has no integer to choose a plural form
    // from.
    EXPECT_EQ(cs->audienceClauseSignupWindow(QStringLiteral("3")), test::s(u"Registrace v posledních 3 dnech"));
}

// Arabic has six plural categories, and the six counts reach one each: 0 zero, 1 one, 2 two, 3
// few, 11 many and 100 other.
TEST(CountedUnitTexts, ArabicAtZeroOneTwoThreeElevenAndHundred)
{
    const auto ar = lookupAppLocalizations({"ar"});
    ASSERT_EQ(ar->localeName(), "ar");
    // At 1 and 2 the noun carries the number and the digit disappears, so these forms must not
    // insert the count. The noun's case also shows at 2: validForMonths has "شهران", while the
    // period inside visitsIn has "شهرين". In stampProgress the leading 0 is the first argument and
    // stays a digit; the form follows the total, which is the second.
    test::expectPluralTable(
        {
            {"validForDays", [&](qint64 n) { return ar->validForDays(n); }},
            {"validForMonths", [&](qint64 n) { return ar->validForMonths(n); }},
            {"visitsIn months", [&](qint64 n) { return ar->visitsIn(n, ar->visitsPeriodMonths(n)); }},
            {"stampProgress", [&](qint64 n) { return ar->stampProgress(0, n); }},
            {"scanValidationFailedRepeatedly",
             [&](qint64 n) { return ar->scanValidationFailedRepeatedly(n, QStringLiteral("timeout")); }},
        },
        {
            {0,
             {u"0 يوم", u"0 شهر", u"0 زيارة خلال 0 شهر", u"0 من 0 ختم",
              u"فشل التحقق من البطاقة 0 مرة متتالية — جارٍ إعادة الاتصال… (timeout)"}},
            {1,
             {u"يوم واحد", u"شهر واحد", u"زيارة واحدة خلال شهر واحد", u"0 من ختم واحد",
              u"فشل التحقق من البطاقة مرة واحدة — جارٍ إعادة الاتصال… (timeout)"}},
            {2,
             {u"يومان", u"شهران", u"زيارتان خلال شهرين", u"0 من ختمين",
              u"فشل التحقق من البطاقة مرتين متتاليتين — جارٍ إعادة الاتصال… (timeout)"}},
            {3,
             {u"3 أيام", u"3 أشهر", u"3 زيارات خلال 3 أشهر", u"0 من 3 أختام",
              u"فشل التحقق من البطاقة 3 مرات متتالية — جارٍ إعادة الاتصال… (timeout)"}},
            {11,
             {u"11 يومًا", u"11 شهرًا", u"11 زيارة خلال 11 شهرًا", u"0 من 11 ختمًا",
              u"فشل التحقق من البطاقة 11 مرة متتالية — جارٍ إعادة الاتصال… (timeout)"}},
            {100,
             {u"100 يوم", u"100 شهر", u"100 زيارة خلال 100 شهر", u"0 من 100 ختم",
              u"فشل التحقق من البطاقة 100 مرة متتالية — جارٍ إعادة الاتصال… (timeout)"}},
        });
}

// In both languages 21 goes back to the singular because its last digit is 1, which is why it is
// tested next to 1, 2 and 5.
TEST(CountedUnitTexts, RussianAndUkrainianAtOneTwoFiveAndTwentyOne)
{
    const auto ru = lookupAppLocalizations({"ru"});
    ASSERT_EQ(ru->localeName(), "ru");
    // The same noun needs different cases in different messages: validForWeeks gives "1 неделя"
    // and the period in visitsIn gives "1 неделю". After a preposition that takes the genitive, 2
    // and 5 share a form ("посещений") and 1 and 21 share the other ("посещения").
    test::expectPluralTable(
        {
            {"validForWeeks", [&](qint64 n) { return ru->validForWeeks(n); }},
            {"validForYears", [&](qint64 n) { return ru->validForYears(n); }},
            {"visitsIn weeks", [&](qint64 n) { return ru->visitsIn(n, ru->visitsPeriodWeeks(n)); }},
            {"stampProgress", [&](qint64 n) { return ru->stampProgress(0, n); }},
            {"renewalsResetAfterArrivals", [&](qint64 n) { return ru->renewalsResetAfterArrivals(n); }},
        },
        {
            {1,
             {u"1 неделя", u"1 год", u"1 посещение за 1 неделю", u"0 из 1 штампа",
              u"Продление сбрасывается после 1 посещения"}},
            {2,
             {u"2 недели", u"2 года", u"2 посещения за 2 недели", u"0 из 2 штампов",
              u"Продление сбрасывается после 2 посещений"}},
            {5,
             {u"5 недель", u"5 лет", u"5 посещений за 5 недель", u"0 из 5 штампов",
              u"Продление сбрасывается после 5 посещений"}},
            {21,
             {u"21 неделя", u"21 год", u"21 посещение за 21 неделю", u"0 из 21 штампа",
              u"Продление сбрасывается после 21 посещения"}},
        });
    // Both numbers are strings behind a colon, so the noun stays in the plural whatever they are.
    EXPECT_EQ(ru->arrivalsCount(QStringLiteral("2"), QStringLiteral("10")), test::s(u"Посещения: 2 / 10"));

    const auto uk = lookupAppLocalizations({"uk"});
    ASSERT_EQ(uk->localeName(), "uk");
    // stampProgress and renewalsResetAfterArrivals show two forms over the four rows, with 1 and
    // 21 on one side and 2 and 5 on the other. validForMonths and visitsIn separate 2 from 5 as
    // well: "2 дні" against "5 днів".
    test::expectPluralTable(
        {
            {"validForMonths", [&](qint64 n) { return uk->validForMonths(n); }},
            {"visitsIn days", [&](qint64 n) { return uk->visitsIn(n, uk->visitsPeriodDays(n)); }},
            {"stampProgress", [&](qint64 n) { return uk->stampProgress(0, n); }},
            {"renewalsResetAfterArrivals", [&](qint64 n) { return uk->renewalsResetAfterArrivals(n); }},
        },
        {
            {1,
             {u"1 місяць", u"1 відвідування за 1 день", u"0 з 1 штампа",
              u"Поновлення скидаються після 1 відвідування"}},
            {2,
             {u"2 місяці", u"2 відвідування за 2 дні", u"0 з 2 штампів", u"Поновлення скидаються після 2 відвідувань"}},
            {5,
             {u"5 місяців", u"5 відвідувань за 5 днів", u"0 з 5 штампів",
              u"Поновлення скидаються після 5 відвідувань"}},
            {21,
             {u"21 місяць", u"21 відвідування за 21 день", u"0 з 21 штампа",
              u"Поновлення скидаються після 21 відвідування"}},
        });
}

} // namespace
} // namespace merovin
