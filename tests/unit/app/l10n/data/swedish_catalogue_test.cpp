/*
 * Pins the Swedish message texts by calling the accessors of the object that
 * lookupAppLocalizations returns and comparing the results with literal strings. Each test looks
 * up its own catalogue, so the tests share no state and can run in any order. Counted messages go
 * first through a table of counts and then through single calls, followed by messages with several
 * arguments and plain texts. The last test hands the whole catalogue to a shared helper together
 * with the keys allowed to match English. A wording change in the catalogue therefore needs the
 * matching literal changed here.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1 only, other for 0 and every other whole count; a zero form wins at 0 where a message has one.
TEST(SwedishCatalogue, PluralFormsFollowTheCount)
{
    // The request names the region FI, yet the catalogue must report plain "sv": the region does
    // not select a separate catalogue. The assertion after it ends the test at once on a mismatch,
    // so the table is never compared with another language.
    const auto sv = lookupAppLocalizations({"sv", {}, "FI"});
    ASSERT_EQ(sv->localeName(), "sv");
    // The texts in a row stand in the order of the accessors above, so a new accessor needs a new
    // text at the same position in every row. Row 21 shows that the last digit does not matter: it
    // takes "dagar", not "dag". Row 1000000 shows that digits are not grouped. "besök" is the same
    // word in singular and plural, so that column varies by its number alone.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return sv->daysLeft(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return sv->triggerDaysBefore(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return sv->expiredDaysAgo(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return sv->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return sv->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return sv->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"0 dagar kvar", u"0 dagar före", u"Gick ut för 0 dagar sedan", u"Inga länkar tillagda", u"0 besök",
              u"0 sidor tillgängliga"}},
            {1,
             {u"1 dag kvar", u"1 dag före", u"Gick ut för 1 dag sedan", u"1 länk", u"1 besök", u"1 sida tillgänglig"}},
            {2,
             {u"2 dagar kvar", u"2 dagar före", u"Gick ut för 2 dagar sedan", u"2 länkar", u"2 besök",
              u"2 sidor tillgängliga"}},
            {21,
             {u"21 dagar kvar", u"21 dagar före", u"Gick ut för 21 dagar sedan", u"21 länkar", u"21 besök",
              u"21 sidor tillgängliga"}},
            {1000000,
             {u"1000000 dagar kvar", u"1000000 dagar före", u"Gick ut för 1000000 dagar sedan", u"1000000 länkar",
              u"1000000 besök", u"1000000 sidor tillgängliga"}},
        });
    EXPECT_EQ(sv->stampRewardsToRedeem(1), s(u"1 belöning att lösa in"));
    EXPECT_EQ(sv->stampRewardsToRedeem(5), s(u"5 belöningar att lösa in"));
    EXPECT_EQ(sv->audienceRuleCount(22), s(u"22 målgruppsregler"));
    // The count is fixed at 3, whatever the argument.
    EXPECT_EQ(sv->testPhoneMaxNumbers(3), s(u"Högst 3 nummer"));
    // An argument of 1 still shows 3, which proves that the number in the text does not come from
    // the caller.
    EXPECT_EQ(sv->testPhoneMaxNumbers(1), s(u"Högst 3 nummer"));
    // Counted days take the singular for one; a negative number keeps its sign.
    EXPECT_EQ(sv->passFrozenForDays(1), s(u"Kortet har frysts i 1 dag"));
    EXPECT_EQ(sv->requestFailedWithStatus(-5), s(u"Begäran misslyckades (-5)"));
}

TEST(SwedishCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    // No region is given here, unlike in the first test; both kinds of request must lead to the
    // Swedish texts.
    const auto sv = lookupAppLocalizations({"sv"});
    const QString field = s(u"Senaste skanning");
    const QString op = s(u"före");
    // The count is the third argument here and the second below.
    EXPECT_EQ(sv->audienceClauseDaysAgo(field, op, 1), s(u"Senaste skanning före för 1 dag sedan"));
    // The count changes the noun inside a fixed frame: "för 1 dag sedan" becomes "för 5 dagar
    // sedan", while field and operator are copied in front of it unchanged.
    EXPECT_EQ(sv->audienceClauseDaysAgo(field, op, 5), s(u"Senaste skanning före för 5 dagar sedan"));
    EXPECT_EQ(sv->audienceClauseDaysFromNow(field, op, 21), s(u"Senaste skanning före om 21 dagar"));
    // The label is inserted as given; the middle dot and the tilde belong to the message. Count 1
    // selects "person" and 3 selects "personer".
    EXPECT_EQ(sv->audienceSummaryWithCount(s(u"Alla medlemmar"), 1), s(u"Alla medlemmar · ~1 person"));
    EXPECT_EQ(sv->audienceSummaryWithCount(s(u"Alla medlemmar"), 3), s(u"Alla medlemmar · ~3 personer"));
    EXPECT_EQ(sv->wizardAiFoundImages(QStringLiteral("Café Roma"), 1),
              s(u"Café Roma – hittade 1 bild att arbeta med."));
    EXPECT_EQ(sv->wizardAiFoundImages(QStringLiteral("Café Roma"), 3),
              s(u"Café Roma – hittade 3 bilder att arbeta med."));
    // The form follows the visits alone; the period is inserted as given.
    EXPECT_EQ(sv->visitsIn(1, sv->visitsPeriodDays(30)), s(u"1 besök på 30 dagar"));
    // Two counts are resolved one after the other. visitsPeriodWeeks(1) first returns "1 vecka"
    // with its own singular, then visitsIn inserts that finished text next to the 5, so the outer
    // count cannot alter the inner noun.
    EXPECT_EQ(sv->visitsIn(5, sv->visitsPeriodWeeks(1)), s(u"5 besök på 1 vecka"));
    // The part comes first and the whole second, in the call as in the text: (2, 5) reads "2 av
    // 5".
    EXPECT_EQ(sv->activeTemplatesCount(2, 5), s(u"2 av 5 aktiva"));
    EXPECT_EQ(sv->activeTemplatesCount(3, 10), s(u"3 av 10 aktiva"));
    // The hours are joined by an en dash without blanks, whereas dateRange below puts blanks
    // around its dash.
    EXPECT_EQ(sv->loyaltyAnalyticsSlot(s(u"Mån"), 9, 12), s(u"Mån kl. 9–12"));
    // The time arrives as finished text, so the dot in "09.00" is the caller's; the message adds
    // "kl." and the day number.
    EXPECT_EQ(sv->campaignSummaryMonthly(15, QStringLiteral("09.00")), s(u"Varje månad den 15 kl. 09.00"));
    EXPECT_EQ(sv->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"Kortkontrollen misslyckades 3 gånger i rad – ansluter igen … (timeout)"));
    // Both arguments are strings, so swapping them would still compile. Different values reveal
    // the order: the first is the mode already connected, the second the mode still to be
    // authorised.
    EXPECT_EQ(sv->connectStripeOtherModeMessage(QStringLiteral("live"), QStringLiteral("test")),
              s(u"Stripe i läget live är redan anslutet för det här företaget. Live- och testläget auktoriseras "
                u"separat i Stripe – du får logga in i Stripe igen för att auktorisera läget test."));
    // Three line breaks after the colon leave two empty lines before the version. The version is
    // passed as a QVariant and the time as a QString, and both appear unchanged.
    EXPECT_EQ(sv->reportAiContentEmailBody(QVariant(QStringLiteral("2.1.0")), QStringLiteral("12:00")),
              s(u"Beskriv vad som var fel med den genererade designen:\n\n\nAppversion: 2.1.0\nTid: 12:00"));
    EXPECT_EQ(sv->deleteCompanyConfirmation(QStringLiteral("Kaffe AB")),
              s(u"Vill du ta bort \"Kaffe AB\"? Det går inte att ångra och all tillhörande data tas bort."));
    // The values are strings inside a QVariant and come out as written; nothing reformats "1/3" as
    // a date.
    EXPECT_EQ(sv->dateRange(QVariant(QStringLiteral("1/3")), QVariant(QStringLiteral("5/3"))), s(u"1/3 – 5/3"));
    // An empty text leaves the final blank; one argument is not shown, and one message takes none.
    EXPECT_EQ(sv->activeTemplateSet(QString()), s(u"Aktiv mall: "));
    EXPECT_EQ(sv->errorLoadingItemData(QStringLiteral("anything")), s(u"Det gick inte att läsa in medlemsuppgifterna"));
    EXPECT_EQ(sv->checkOutConfirmationMessage(), s(u"Vill du stämpla ut?"));
}

TEST(SwedishCatalogue, QuotedPlainTextsReadAsGiven)
{
    const auto sv = lookupAppLocalizations({"sv"});
    EXPECT_EQ(sv->unfreeze(), s(u"Häv frysning"));
    EXPECT_EQ(sv->checkIn(), s(u"Stämpla in"));
    EXPECT_EQ(sv->analytics(), s(u"Statistik"));
    EXPECT_EQ(sv->appMinimized(), s(u"Merovin körs fortfarande"));
    EXPECT_EQ(sv->reportAiContentEmailSubject(), s(u"Rapport om AI-innehåll – Merovin för Windows"));
    // Matches just the settings path, so the sentence around it may be reworded without failing
    // here.
    EXPECT_TRUE(sv->startupDisabledInWindows().contains(s(u"Inställningar › Appar › Autostart")));
    // The blank at the end is part of the expected start, because whatever follows "från" must not
    // be glued to it.
    EXPECT_TRUE(sv->updateManualDownloadHint().startsWith(s(u"Du kan också ladda ned den senaste versionen från ")));
    EXPECT_EQ(sv->stornoWarning(), s(u"• Betala tillbaka beloppet om det betalades med kort\n• Skapa en kreditfaktura\n"
                                     u"• Det går inte att ångra"));
    // Splitting keeps empty parts, so a line break at the very end would give a fifth entry and
    // fail the size check. That check is an assertion because front() and back() below need a list
    // that is not empty.
    const QStringList lines = sv->networkImportanceInfo().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.front(), s(u"• Validering av kort kräver åtkomst till databasen i realtid"));
    EXPECT_EQ(lines.back(), s(u"• Inloggning kräver en stabil anslutning"));
    // The five fragments are joined without separators. Each must bring its own blanks, or words
    // such as "och" would run into their neighbours.
    const QString consent =
        sv->byContinuingAgree() + sv->termsOfService() + sv->agreeAnd() + sv->privacyPolicy() + sv->agreeSuffix();
    EXPECT_EQ(consent, s(u"Genom att fortsätta godkänner du användarvillkoren och integritetspolicyn"));
}

TEST(SwedishCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto sv = lookupAppLocalizations({"sv"});
    // Holds message keys, not texts. A translation that comes to equal the English wording needs
    // its key added here, and one that starts to differ should lose its entry. The order of the
    // entries has no effect in a set.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "cameraLive", "contentDeepLinkHint", "croatian", "english", "enrollQrDesignMinimal",
        "enrollUrlHint", "linkLabelInfo", "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "nfc", "slovenian",
        "smsChannel", "status", "stripeConnect", "stripeLiveMode", "stripeTestMode", "systemLanguage",
        "terminalOffline", "terminalOnline", "terminalReaderIn", "triggerWeekdayInitialFri", "triggerWeekdayInitialMon",
        "triggerWeekdayInitialSun", "triggerWeekdayInitialThu", "triggerWeekdayInitialTue", "viber", "whatsapp",
        "wizardAiDesignLabel", "wizardAiWalletLabel", "wizardBannerLabel", "wizardLogoFormOriginal",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint",
        // the toolkit's OK label, and messages made only of their arguments or of a name
        "ok", "appVersion", "planDurationLabel", "repeatTapWindowSeconds", "wizardUploadErrorWithDetail"};
    test::expectOnlyListedKeysReadAsInEnglish(*sv, asEnglish);
}

} // namespace
} // namespace merovin
