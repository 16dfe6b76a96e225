/*
 * Checks the Polish texts against exact strings, or against each other where two keys must agree.
 * A table runs a range of counts through several messages to cover the plural forms, and the later
 * tests cover argument order, unchanged insertion and fixed wording. Each test looks up its own
 * catalogue, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1, few for 2 to 4 and 22 to 24 (not 12 to 14), many for 0, 5 to 21, 25 and 112; whole counts never
// reach the other forms; the links message has its own zero text.
TEST(PolishCatalogue, PluralFormsFollowTheCount)
{
    // The region must fall back to the plain "pl" catalogue. The assertion ends the test on a
    // wrong catalogue, which would otherwise fail all through the table.
    const auto pl = lookupAppLocalizations({"pl", {}, "PL"});
    ASSERT_EQ(pl->localeName(), "pl");
    // Few and many share "dni" in the day messages, so there only the links, terminals and pages
    // columns, and the verb in daysLeft, tell them apart. 22 ends in 2 and gives "22 linki", while
    // 112 ends in 12 and gives "112 linków". 21 takes many, since one is for 1 alone.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return pl->daysLeft(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return pl->triggerDaysBefore(n); }},
            {"certificateExpiresInDays", [&](qint64 n) { return pl->certificateExpiresInDays(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return pl->reviewBackLinksCount(n); }},
            {"terminalCount", [&](qint64 n) { return pl->terminalCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return pl->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"Zostało 0 dni", u"0 dni wcześniej", u"Certyfikat wygasa za 0 dni", u"Nie dodano linków", u"0 terminali",
              u"0 dostępnych stron"}},
            {1,
             {u"Został 1 dzień", u"1 dzień wcześniej", u"Certyfikat wygasa za 1 dzień", u"1 link", u"1 terminal",
              u"1 dostępna strona"}},
            {2,
             {u"Zostały 2 dni", u"2 dni wcześniej", u"Certyfikat wygasa za 2 dni", u"2 linki", u"2 terminale",
              u"2 dostępne strony"}},
            {5,
             {u"Zostało 5 dni", u"5 dni wcześniej", u"Certyfikat wygasa za 5 dni", u"5 linków", u"5 terminali",
              u"5 dostępnych stron"}},
            {12,
             {u"Zostało 12 dni", u"12 dni wcześniej", u"Certyfikat wygasa za 12 dni", u"12 linków", u"12 terminali",
              u"12 dostępnych stron"}},
            {21,
             {u"Zostało 21 dni", u"21 dni wcześniej", u"Certyfikat wygasa za 21 dni", u"21 linków", u"21 terminali",
              u"21 dostępnych stron"}},
            {22,
             {u"Zostały 22 dni", u"22 dni wcześniej", u"Certyfikat wygasa za 22 dni", u"22 linki", u"22 terminale",
              u"22 dostępne strony"}},
            {25,
             {u"Zostało 25 dni", u"25 dni wcześniej", u"Certyfikat wygasa za 25 dni", u"25 linków", u"25 terminali",
              u"25 dostępnych stron"}},
            {112,
             {u"Zostało 112 dni", u"112 dni wcześniej", u"Certyfikat wygasa za 112 dni", u"112 linków",
              u"112 terminali", u"112 dostępnych stron"}},
        });
    // The limit of three is part of the text whatever the argument.
    EXPECT_EQ(pl->testPhoneMaxNumbers(3), s(u"Maksymalnie 3 numery"));
    EXPECT_EQ(pl->testPhoneMaxNumbers(1), s(u"Maksymalnie 3 numery"));
    // Numbers after a label take no plural choice.
    EXPECT_EQ(pl->permissionsCount(1), s(u"Uprawnienia: 1"));
    EXPECT_EQ(pl->passFrozenForDays(5), s(u"Karta zamrożona, liczba dni: 5"));
}

TEST(PolishCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto pl = lookupAppLocalizations({"pl"});
    const QString field = s(u"Ostatnie skanowanie");
    const QString op = s(u"przed");
    // The field and operator go in as handed over, and only the last argument picks the noun: 1
    // gives "dzień" and 3 gives "dni".
    EXPECT_EQ(pl->audienceClauseDaysAgo(field, op, 1), s(u"Ostatnie skanowanie przed 1 dzień temu"));
    EXPECT_EQ(pl->audienceClauseDaysFromNow(field, op, 3), s(u"Ostatnie skanowanie przed za 3 dni"));
    // 24 falls under few and takes "osoby", 40 under many and takes "osób". The tilde comes from
    // the message, not from the caller.
    EXPECT_EQ(pl->audienceSummaryWithCount(s(u"Wszyscy członkowie"), 24), s(u"Wszyscy członkowie · ~24 osoby"));
    EXPECT_EQ(pl->audienceSummaryWithCount(s(u"Wszyscy członkowie"), 40), s(u"Wszyscy członkowie · ~40 osób"));
    // Only the counted part of these messages follows the count.
    EXPECT_EQ(pl->visitsIn(3, pl->visitsPeriodDays(30)), s(u"3 wejścia na 30 dni"));
    // Two plural choices meet in one text: the weeks are worded first with 1 as "tydzień", then
    // the visits with 5 as "wejść".
    EXPECT_EQ(pl->visitsIn(5, pl->visitsPeriodWeeks(1)), s(u"5 wejść na 1 tydzień"));
    EXPECT_EQ(pl->wizardAiFoundImages(s(u"Kawiarnia"), 1), s(u"Kawiarnia — znaleziono 1 obraz do wykorzystania."));
    // 13 ends in 3 but lies within 12 to 14, so it takes many.
    EXPECT_EQ(pl->wizardAiFoundImages(s(u"Kawiarnia"), 13), s(u"Kawiarnia — znaleziono 13 obrazów do wykorzystania."));
    EXPECT_EQ(pl->wizardStepOf(2, 5), s(u"Krok 2 z 5"));
    EXPECT_EQ(pl->campaignDetailDeliveryStats(7, 1), s(u"Wysłano: 7 · błędy: 1"));
    // The dialog and the detail page must show the same wording, so a change to one text needs the
    // same change to the other.
    EXPECT_EQ(pl->campaignDialogDeliveryStats(7, 1), pl->campaignDetailDeliveryStats(7, 1));
    // The mode name stands in both sentences, and each place must receive the argument.
    EXPECT_EQ(pl->disconnectStripeConfirmation(QStringLiteral("test")),
              s(u"Czy na pewno chcesz odłączyć konto Stripe w trybie test? Do czasu ponownego połączenia nie "
                u"będzie można przyjmować płatności w trybie test."));
    // The day's own full stop is kept and the message adds its comma after it. The hours are
    // joined by an en dash without blanks, unlike the date range further down.
    EXPECT_EQ(pl->loyaltyAnalyticsSlot(s(u"pon."), 9, 12), s(u"pon., godz. 9–12"));
}

TEST(PolishCatalogue, ArgumentsAreInsertedUnchanged)
{
    const auto pl = lookupAppLocalizations({"pl"});
    // A null QString is inserted as nothing, and the blank after the colon stays.
    EXPECT_EQ(pl->errorWithDetail(QString()), s(u"Błąd: "));
    EXPECT_EQ(pl->nfcError(QStringLiteral("x")), pl->errorWithDetail(QStringLiteral("x")));
    // With an empty name the Polish quotation marks remain, with nothing between them.
    EXPECT_EQ(pl->deleteCompanyConfirmation(QString()),
              s(u"Czy na pewno chcesz usunąć firmę „”? Tej operacji nie można cofnąć, a wszystkie powiązane dane "
                u"zostaną usunięte."));
    // The version travels in a QVariant and the time as a plain QString; both must appear exactly
    // as given.
    const QString body = pl->reportAiContentEmailBody(QVariant(QStringLiteral("1.2.0")), QStringLiteral("10:00"));
    EXPECT_EQ(body, s(u"Opisz, co było nie tak z wygenerowanym projektem:\n\n\nWersja aplikacji: 1.2.0\nCzas: 10:00"));
    // The variants hold strings, so "1.05" must come out as written and not be reformatted as a
    // number or a date.
    EXPECT_EQ(pl->dateRange(QVariant(QStringLiteral("1.05")), QVariant(QStringLiteral("7.05"))), s(u"1.05 – 7.05"));
}

TEST(PolishCatalogue, FixedTextsKeepTheirForm)
{
    const auto pl = lookupAppLocalizations({"pl"});
    // Keys that share one text.
    EXPECT_EQ(pl->company(), pl->business());
    // These checks compare two keys instead of quoting a text: rewording is free as long as both
    // keys move together.
    EXPECT_EQ(pl->entryLogs(), pl->entries());
    EXPECT_EQ(pl->locationCaptured(), pl->reviewLocationCaptured());
    EXPECT_EQ(pl->networkConnected(), pl->connected());
    EXPECT_EQ(pl->scannerPhoneNumber(), pl->phoneNumber());
    EXPECT_EQ(pl->wizardAccountLogOut(), pl->logout());
    // Five progress texts end in three full stops, the rest of the trailing texts in the ellipsis character.
    EXPECT_EQ(pl->loading(), s(u"Wczytywanie..."));
    EXPECT_EQ(pl->loadingTemplate(), s(u"Wczytywanie szablonu…"));
    EXPECT_EQ(pl->signingYouIn(), s(u"Logowanie…"));
    // The three points form a single text split by line breaks, so the commas and the closing full
    // stop run across the lines as in one sentence.
    EXPECT_EQ(pl->stornoWarning(),
              s(u"• zwróci środki, jeśli zapłacono kartą,\n• utworzy fakturę stornującą,\n• jest nieodwracalna."));
    // Polish Monday and Friday both begin with p, so the weekday initials can't all be distinct as
    // they are in Odia.
    EXPECT_EQ(pl->triggerWeekdayInitialMon(), pl->triggerWeekdayInitialFri());
    EXPECT_EQ(pl->day(), s(u"dzień"));
    // The trailing underscore is needed because "or" is a reserved spelling of || in C++ and can't
    // name a method.
    EXPECT_EQ(pl->or_(), s(u"LUB"));
    // The document names stay in the nominative after a colon, so the consent line reads whole.
    EXPECT_EQ(pl->byContinuingAgree() + pl->termsOfService() + pl->agreeAnd() + pl->privacyPolicy() + pl->agreeSuffix(),
              s(u"Kontynuując, akceptujesz dokumenty: Warunki korzystania z usługi oraz Polityka prywatności"));
}

} // namespace
} // namespace merovin
