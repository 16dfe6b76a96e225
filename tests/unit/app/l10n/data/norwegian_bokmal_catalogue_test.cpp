/*
 * Checks the Norwegian Bokmål texts for plural choice, argument placement, shared terms and
 * punctuation. Single messages are compared with full literals, while the punctuation test runs
 * l10n::accessorCalls() on the Norwegian and the English catalogue and compares the results key by
 * key. Two hand-kept lists of keys record the exceptions: where guillemets belong, and which texts
 * may equal the English ones. Tests look up their own catalogues, so none relies on another having
 * run.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1 only, other for 0 and every other whole count; a zero form wins at 0 where a message has one.
TEST(NorwegianBokmalCatalogue, PluralFormsFollowTheCount)
{
    const auto nb = lookupAppLocalizations({"nb", {}, "NO"});
    // Stops the test if the region "NO" leads to another catalogue, as the table below would then
    // report a failure for nearly each text.
    ASSERT_EQ(nb->localeName(), "nb");
    // Columns follow the order of the accessors. The rows for 21 and 101 end in the digit 1 and
    // still expect the plural, so a rule based on the last digit would fail. The word for visits
    // is the same in all rows, and reviewBackLinksCount has a text of its own at 0.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return nb->daysLeft(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return nb->triggerDaysBefore(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return nb->expiredDaysAgo(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return nb->reviewBackLinksCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return nb->stampRewardsToRedeem(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return nb->wizardAiPagesAvailable(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return nb->loyaltyAnalyticsVisitCount(n); }},
        },
        {
            {0,
             {u"0 dager igjen", u"0 dager før", u"Utløp for 0 dager siden", u"Ingen lenker lagt til",
              u"0 belønninger å løse inn", u"0 sider tilgjengelige", u"0 besøk"}},
            {1,
             {u"1 dag igjen", u"1 dag før", u"Utløp for 1 dag siden", u"1 lenke", u"1 belønning å løse inn",
              u"1 side tilgjengelig", u"1 besøk"}},
            {2,
             {u"2 dager igjen", u"2 dager før", u"Utløp for 2 dager siden", u"2 lenker", u"2 belønninger å løse inn",
              u"2 sider tilgjengelige", u"2 besøk"}},
            {5,
             {u"5 dager igjen", u"5 dager før", u"Utløp for 5 dager siden", u"5 lenker", u"5 belønninger å løse inn",
              u"5 sider tilgjengelige", u"5 besøk"}},
            {21,
             {u"21 dager igjen", u"21 dager før", u"Utløp for 21 dager siden", u"21 lenker",
              u"21 belønninger å løse inn", u"21 sider tilgjengelige", u"21 besøk"}},
            {101,
             {u"101 dager igjen", u"101 dager før", u"Utløp for 101 dager siden", u"101 lenker",
              u"101 belønninger å løse inn", u"101 sider tilgjengelige", u"101 besøk"}},
        });
    EXPECT_EQ(nb->testPhoneMaxNumbers(3), s(u"Opptil 3 numre"));
    // The limit follows the argument in this catalogue, noun included, so 1 gives "nummer" and 3
    // gives "numre".
    EXPECT_EQ(nb->testPhoneMaxNumbers(1), s(u"Opptil 1 nummer"));
    // Counted days and permissions take the singular for one.
    EXPECT_EQ(nb->certificateExpiresInDays(1), s(u"Sertifikatet utløper om 1 dag"));
    EXPECT_EQ(nb->permissionsCount(1), s(u"1 tillatelse"));
    EXPECT_EQ(nb->networkTimeAgoSeconds(5), s(u"for 5 sek. siden"));
}

TEST(NorwegianBokmalCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto nb = lookupAppLocalizations({"nb"});
    // Field and operator are plain texts here, inserted as passed. Whatever wording the caller
    // hands over ends up in the sentence.
    const QString field = s(u"Siste skanning");
    const QString op = s(u"før");
    // The count is the third argument here and the second below.
    EXPECT_EQ(nb->audienceClauseDaysAgo(field, op, 1), s(u"Siste skanning før 1 dag siden"));
    // 22 expects "dager", where the check for 1 expects "dag", so the form follows the count even
    // with two texts in front of it.
    EXPECT_EQ(nb->audienceClauseDaysFromNow(field, op, 22), s(u"Siste skanning før 22 dager fra nå"));
    EXPECT_EQ(nb->audienceSummaryWithCount(s(u"Alle medlemmer"), 3), s(u"Alle medlemmer · ~3 personer"));
    EXPECT_EQ(nb->wizardAiFoundImages(QStringLiteral("Café Roma"), 1), s(u"Café Roma – fant 1 bilde å jobbe med."));
    // 11 is a further count that ends in 1 and takes the plural: "bilder", not "bilde".
    EXPECT_EQ(nb->wizardAiFoundImages(QStringLiteral("Café Roma"), 11), s(u"Café Roma – fant 11 bilder å jobbe med."));
    // Both forms of the noun are the same; the period is inserted as given.
    EXPECT_EQ(nb->visitsIn(1, nb->visitsPeriodDays(30)), s(u"1 besøk på 30 dager"));
    // Two counts meet in one message and are settled separately: visitsPeriodWeeks(1) gives the
    // singular "1 uke" before visitsIn(5, …) adds its own number.
    EXPECT_EQ(nb->visitsIn(5, nb->visitsPeriodWeeks(1)), s(u"5 besøk på 1 uke"));
    EXPECT_EQ(nb->wizardStepOf(2, 5), s(u"Trinn 2 av 5"));
    // The full stop of the abbreviated weekday comes from the argument, and the hours are joined
    // by an en dash without spaces.
    EXPECT_EQ(nb->loyaltyAnalyticsSlot(s(u"man."), 9, 12), s(u"man. kl. 9–12"));
    // The full stop after 15 marks an ordinal and belongs to the message. The time is inserted as
    // passed, so its "09.00" form is the caller's choice.
    EXPECT_EQ(nb->campaignSummaryMonthly(15, QStringLiteral("09.00")), s(u"Hver måned den 15. kl. 09.00"));
    EXPECT_EQ(nb->durationHoursMinutes(7, 5), s(u"7 t 5 min"));
    EXPECT_EQ(nb->requestFailedWithDetail(503, QStringLiteral("busy")), s(u"Forespørselen mislyktes (503): busy"));
    // The detail goes into brackets at the very end, after the ellipsis, while the number of
    // failures stands inside the sentence.
    EXPECT_EQ(nb->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"Kontrollen av kortet mislyktes 3 ganger på rad – kobler til på nytt… (timeout)"));
    // The mode appears in both sentences, each time joined to the next word by a hyphen, so both
    // places must take the same argument.
    EXPECT_EQ(nb->disconnectStripeConfirmation(QStringLiteral("Live")),
              s(u"Er du sikker på at du vil koble fra Stripe-kontoen i Live-modus? Du kan ikke ta imot betalinger i "
                u"Live-modus før du kobler til igjen."));
    // Three line breaks leave two empty lines between the request and the version. The version and
    // time have different shapes, so swapped arguments would show.
    EXPECT_EQ(nb->reportAiContentEmailBody(QStringLiteral("2.1.0"), QStringLiteral("12:00")),
              s(u"Beskriv hva som var galt med det genererte designet:\n\n\nAppversjon: 2.1.0\nTidspunkt: 12:00"));
    // The lower bound 0 is part of the text, and the argument supplies the upper bound alone.
    EXPECT_EQ(nb->initialArrivalsHint(10), s(u"Allerede brukte besøk (0–10)"));
    // An argument goes in unchanged, an empty one too.
    EXPECT_EQ(nb->errorWithDetail(QString()), s(u"Feil: "));
    // With no name the guillemets stay and enclose nothing, because the quotation marks belong to
    // the message rather than to the argument.
    EXPECT_EQ(nb->deleteCompanyConfirmation(QString()),
              s(u"Er du sikker på at du vil slette «»? Handlingen kan ikke angres og fjerner alle tilknyttede data."));
    // "X" is missing from the expected text: this message takes an argument but does not show it.
    EXPECT_EQ(nb->errorLoadingItemData(QStringLiteral("X")), s(u"Feil ved innlasting av medlemsdata"));
    EXPECT_EQ(nb->checkOutConfirmationMessage(), s(u"Er du sikker på at du vil sjekke ut?"));
}

TEST(NorwegianBokmalCatalogue, ConsentLineReadsAsOneSentence)
{
    const auto nb = lookupAppLocalizations({"nb"});
    // Joined without separators, the parts must carry their own spaces, and the two link texts
    // must read correctly in the middle of a sentence, in lower case and in the definite form.
    const QString line =
        nb->byContinuingAgree() + nb->termsOfService() + nb->agreeAnd() + nb->privacyPolicy() + nb->agreeSuffix();
    EXPECT_EQ(line, s(u"Ved å fortsette godtar du brukervilkårene og personvernerklæringen"));
}

// One text for several keys, where the terms say so.
TEST(NorwegianBokmalCatalogue, SharedTermsGiveOneText)
{
    const auto nb = lookupAppLocalizations({"nb"});
    // Pairs one expected text with the results of several accessors. The accessors run while the
    // table is being built, so the rows hold finished strings and not calls.
    struct Row {
        const char16_t* text;
        std::vector<QString> got;
    };
    const std::vector<Row> rows{
        {u"Kort", {nb->pass(), nb->passes(), nb->passOptionLabel(), nb->enrollQrDesignPass()}},
        {u"Leser", {nb->reader(), nb->roleViewer()}},
        {u"Prøv igjen", {nb->retry(), nb->networkRetry(), nb->wizardTryAgain()}},
        {u"Sett på pause", {nb->freeze(), nb->campaignPause()}},
        {u"Tilkoblet", {nb->connected(), nb->networkConnected(), nb->terminalOnline()}},
        {u"Logg ut", {nb->logout(), nb->wizardAccountLogOut()}},
        {u"Lukk", {nb->networkClose(), nb->close()}},
    };
    // Comparing each result with the literal proves more than comparing the keys with one another:
    // they agree, and they agree on this word.
    for (const auto& row : rows)
        for (const auto& text : row.got)
            EXPECT_EQ(text, s(row.text));
}

// Guillemets only around quoted names and options, three full stops where English has them, en dashes in place
// of em dashes, no straight or curly quotation marks.
TEST(NorwegianBokmalCatalogue, PunctuationFollowsNorwegianUsage)
{
    const auto nb = lookupAppLocalizations({"nb"});
    const auto en = lookupAppLocalizations({"en"});
    // The list works in both directions. A listed key fails if its text has no opening guillemet,
    // and a key that is not listed fails if its text has one. Adding or removing quotation marks
    // in a translation therefore means editing this set.
    const std::set<std::string> guillemets{"deleteCompanyConfirmation", "deleteLocationConfirmation",
                                           "deleteMembershipPlanConfirmation", "infoBodyPassAccess",
                                           "infoBodyWhoCanHold"};
    // Matches an ordinary space directly before one of four marks: "Feil : x" would fail and
    // "Feil: x" passes. The percent sign is not among them, so "20 % rabatt" is accepted.
    const QRegularExpression spaceBefore(QStringLiteral(" [:;?!]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*nb);
        const QString english = call.call(*en);
        EXPECT_EQ(text.contains(u'«'), guillemets.count(call.key) == 1) << call.key;
        // Equal counts catch a quotation that is opened but not closed, also in texts with more
        // than one.
        EXPECT_EQ(text.count(u'»'), text.count(u'«')) << call.key;
        EXPECT_FALSE(text.contains(u'"') || text.contains(u'\u201C') || text.contains(u'\u201D')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), english.contains(QStringLiteral("..."))) << call.key;
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026')) << call.key;
        // Where English has an em dash, the Norwegian text must have an en dash with a space on
        // both sides. Without one in English nothing is required, so ranges such as "9–12" remain
        // possible.
        if (english.contains(u'\u2014')) {
            EXPECT_TRUE(text.contains(QStringLiteral(" \u2013 "))) << call.key;
        }
        // Stands outside the condition, so an em dash is refused even where English has none.
        EXPECT_FALSE(text.contains(u'\u2014')) << call.key;
        EXPECT_FALSE(text.contains(spaceBefore)) << call.key;
    }
    // The two progress texts end differently, this one in three full stops and the next in the
    // single character "…". Making them alike would break the match with English that the loop
    // checks.
    EXPECT_EQ(nb->uploading(), s(u"Laster opp..."));
    EXPECT_EQ(nb->updateChecking(), s(u"Ser etter oppdateringer…"));
    EXPECT_EQ(nb->wizardTiersRewardHint(), s(u"20 % rabatt på alt"));
    // Only this fragment is fixed: the time is written with a full stop, "23.59", and the rest of
    // the description may be reworded.
    EXPECT_TRUE(nb->normalizeMembershipExpirationDescription().contains(s(u"kl. 23.59")));
    // The three points are one string separated by line breaks, with the bullets as part of the
    // text and no break after the last point.
    EXPECT_EQ(nb->stornoWarning(),
              s(u"• Refundere beløpet hvis det er betalt med kort\n• Opprette en kreditnota\n• Handlingen kan ikke "
                u"angres"));
}

TEST(NorwegianBokmalCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto nb = lookupAppLocalizations({"nb"});
    // Several everyday words are spelled alike in both languages, so this list is longer than a
    // list of names would be. Keys that share a text are listed one by one, as in the last group,
    // because the entries are keys and not texts.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldPlan", "audienceFieldWallet", "barcodeAztec", "barcodeCode128",
        "barcodePdf417", "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "english", "enrollQrDesignMinimal",
        "enrollUrlHint", "linkLabelInfo", "loyaltyAnalyticsPercentPoints", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "ok", "planDurationLabel", "repeatTapWindowSeconds", "reviewTypeLabel",
        "roleAdmin", "slovenian", "smsChannel", "status", "stripeConnect", "stripeLiveMode", "stripeTestMode",
        "systemLanguage", "triggerWeekdayInitialFri", "triggerWeekdayInitialMon", "triggerWeekdayInitialSun",
        "triggerWeekdayInitialThu", "triggerWeekdayInitialTue", "viber", "whatsapp", "wizardAiDesignLabel",
        "wizardAiWalletLabel", "wizardBannerLabel", "wizardLogoFormOriginal", "wizardLogoLabel",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*nb, asEnglish);
}

} // namespace
} // namespace merovin
