/*
 * Checks the Slovenian texts the app gets from the localization registry, with most weight on the
 * plural forms, since this language has a separate form for two. Each test fetches the catalogue
 * for itself and keeps nothing for the next one. Single messages are compared with literals or
 * with other accessors that must answer alike, and a final sweep over the shared accessor list
 * applies rules of punctuation to whatever those calls return. Literals here have to match the
 * catalogue character by character, including the blank before an ellipsis and the kind of dash.
 */
#include <gtest/gtest.h>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// The last two digits decide: 01 one, 02 two, 03 and 04 few, everything else (0, 5 to 100, 11, 12, 21) other.
TEST(SlovenianCatalogue, PluralFormsFollowTheLastTwoDigits)
{
    // The region SI is part of the request but not of the name that comes back. On another name
    // ASSERT stops the test before the table can report a string of follow-up failures.
    const auto sl = lookupAppLocalizations({"sl", {}, "SI"});
    ASSERT_EQ(sl->localeName(), "sl");
    // The columns follow the accessors listed first. One column alone would not show all four
    // forms: triggerDaysBefore has "dni" for both 3 and 5, while daysLeft separates "3 dnevi" from
    // "5 dni", and the page count also changes its verb, "je", "sta" or "so". The rows above 100
    // test the remainder: 101, 102 and 103 read like 1, 2 and 3, while 111 leaves 11 and reads
    // like 5. Zero uses the form for 5, except for the link count, which has a sentence of its
    // own.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return sl->triggerDaysBefore(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return sl->reviewBackLinksCount(n); }},
            {"daysLeft", [&](qint64 n) { return sl->daysLeft(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return sl->wizardAiPagesAvailable(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return sl->stampRewardsToRedeem(n); }},
        },
        {
            {0, {u"0 dni prej", u"Ni dodanih povezav", u"Še 0 dni", u"Na voljo je 0 strani", u"0 nagrad za unovčenje"}},
            {1, {u"1 dan prej", u"1 povezava", u"Še 1 dan", u"Na voljo je 1 stran", u"1 nagrada za unovčenje"}},
            {2, {u"2 dneva prej", u"2 povezavi", u"Še 2 dneva", u"Na voljo sta 2 strani", u"2 nagradi za unovčenje"}},
            {3, {u"3 dni prej", u"3 povezave", u"Še 3 dnevi", u"Na voljo so 3 strani", u"3 nagrade za unovčenje"}},
            {4, {u"4 dni prej", u"4 povezave", u"Še 4 dnevi", u"Na voljo so 4 strani", u"4 nagrade za unovčenje"}},
            {5, {u"5 dni prej", u"5 povezav", u"Še 5 dni", u"Na voljo je 5 strani", u"5 nagrad za unovčenje"}},
            {11, {u"11 dni prej", u"11 povezav", u"Še 11 dni", u"Na voljo je 11 strani", u"11 nagrad za unovčenje"}},
            {21, {u"21 dni prej", u"21 povezav", u"Še 21 dni", u"Na voljo je 21 strani", u"21 nagrad za unovčenje"}},
            {101,
             {u"101 dan prej", u"101 povezava", u"Še 101 dan", u"Na voljo je 101 stran", u"101 nagrada za unovčenje"}},
            {102,
             {u"102 dneva prej", u"102 povezavi", u"Še 102 dneva", u"Na voljo sta 102 strani",
              u"102 nagradi za unovčenje"}},
            {103,
             {u"103 dni prej", u"103 povezave", u"Še 103 dnevi", u"Na voljo so 103 strani",
              u"103 nagrade za unovčenje"}},
            {111,
             {u"111 dni prej", u"111 povezav", u"Še 111 dni", u"Na voljo je 111 strani", u"111 nagrad za unovčenje"}},
        });
    // After "pred" the noun takes another case, so these endings differ from those in the table: 1
    // gives "dnevom", 2 gives "dnevoma" and 5 gives "dnevi".
    EXPECT_EQ(sl->expiredDaysAgo(1), s(u"Poteklo pred 1 dnevom"));
    EXPECT_EQ(sl->expiredDaysAgo(2), s(u"Poteklo pred 2 dnevoma"));
    EXPECT_EQ(sl->expiredDaysAgo(5), s(u"Poteklo pred 5 dnevi"));
    EXPECT_EQ(sl->terminalCount(4), s(u"4 terminali"));
    // 21 leaves 21, not 1, so it takes the general form "obiskov"; the last digit alone does not
    // decide.
    EXPECT_EQ(sl->loyaltyAnalyticsVisitCount(21), s(u"21 obiskov"));
    // The maximum is always three numbers, whatever the caller passes.
    for (const qint64 n : {1, 2, 3, 5})
        EXPECT_EQ(sl->testPhoneMaxNumbers(n), s(u"Največ 3 številke")) << n;
    // Counted days and arrivals follow the count.
    EXPECT_EQ(sl->passFrozenForDays(1), s(u"Kartica je zamrznjena za 1 dan"));
    // With 1 the noun is "prihodu"; the choice is made by the count even though it stands near the
    // end of the sentence.
    EXPECT_EQ(sl->renewalsResetAfterArrivals(1), s(u"Podaljšanja se ponastavijo po 1 prihodu"));
}

TEST(SlovenianCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto sl = lookupAppLocalizations({"sl"});
    EXPECT_EQ(sl->activeTemplatesCount(3, 10), s(u"Aktivnih: 3 od 10"));
    EXPECT_EQ(sl->wizardStepOf(2, 5), s(u"Korak 2 od 5"));
    EXPECT_EQ(sl->campaignDetailDeliveryStats(12, 0), s(u"Poslano: 12 · Neuspešno: 0"));
    // The dialog has to repeat the wording of the detail view, so the two accessors are compared
    // with each other.
    EXPECT_EQ(sl->campaignDialogDeliveryStats(12, 0), sl->campaignDetailDeliveryStats(12, 0));
    // 102 leaves 2 and takes the form for two, "dneva", also when the count is the last of three
    // arguments.
    EXPECT_EQ(sl->audienceClauseDaysAgo(s(u"Zadnje skeniranje"), QVariant(s(u"pred")), 102),
              s(u"Zadnje skeniranje pred 102 dneva nazaj"));
    EXPECT_EQ(sl->audienceSummaryWithCount(s(u"Vsi člani"), 3), s(u"Vsi člani · ~3 osebe"));
    // The form follows the visits alone; the period is inserted as given.
    EXPECT_EQ(sl->visitsIn(2, sl->visitsPeriodDays(30)), s(u"2 obiska / 30 dni"));
    // The participle agrees with the noun: "najdena 1 slika" for 1 and "najdene 104 slike" for
    // 104, which leaves 4 and takes the few form.
    EXPECT_EQ(sl->wizardAiFoundImages(s(u"Kavarna Roma"), 1), s(u"Kavarna Roma – najdena 1 slika za oblikovanje."));
    EXPECT_EQ(sl->wizardAiFoundImages(s(u"Kavarna Roma"), 104), s(u"Kavarna Roma – najdene 104 slike za oblikovanje."));
    // The day goes in as a number and the message adds the full stop that makes it an ordinal, 15
    // becoming "15."; the time is inserted as the text it was given.
    EXPECT_EQ(sl->campaignSummaryMonthly(15, QStringLiteral("09.00")), s(u"Vsak mesec 15. dne ob 09.00"));
    EXPECT_EQ(sl->campaignSummaryOnce(s(u"1. 3. 2027"), QStringLiteral("10.00")), s(u"Enkrat, 1. 3. 2027 ob 10.00"));
    // The count is joined to "-krat", which stays the same for any number, so no plural choice is
    // visible here. The detail comes second and closes the text in brackets.
    EXPECT_EQ(sl->scanValidationFailedRepeatedly(3, s(u"časovna omejitev")),
              s(u"Preverjanje kartice ni uspelo 3-krat zapored – vnovično povezovanje … (časovna omejitev)"));
    EXPECT_EQ(sl->requestFailedWithDetail(503, s(u"Ni na voljo")), s(u"Zahteva ni uspela (503): Ni na voljo"));
    EXPECT_EQ(sl->dateRange(QVariant(s(u"1. 3.")), QVariant(s(u"5. 3."))), s(u"1. 3. – 5. 3."));
    // The lower end of the range, 0, is fixed in the message; only the upper end comes from the
    // argument.
    EXPECT_EQ(sl->initialArrivalsHint(10), s(u"Že porabljeni prihodi (0–10)"));
    EXPECT_EQ(sl->networkTimeAgoMinutes(7), s(u"pred 7 min"));
    // The version comes first and the time second; both are plain strings, so swapping them would
    // compile and show up only in this comparison. The two empty lines leave room for the user's
    // own words.
    EXPECT_EQ(sl->reportAiContentEmailBody(QStringLiteral("1.2.0"), QStringLiteral("2026-12-19 10:00")),
              s(u"Opišite, kaj ni bilo v redu z ustvarjenim oblikovanjem:\n\n\nRazličica aplikacije: 1.2.0\n"
                u"Čas: 2026-12-19 10:00"));
    // The mode keeps its English name and the confirmation shows it twice.
    EXPECT_EQ(sl->disconnectStripeConfirmation(sl->stripeLiveMode()),
              s(u"Ali res želite prekiniti povezavo z računom Stripe v načinu Live? Dokler ga znova ne povežete, "
                u"v načinu Live ne boste mogli sprejemati plačil."));
    // The mode name is taken from its own accessor, so this also fixes that stripeTestMode() reads
    // "Test".
    EXPECT_EQ(sl->stripeModeConnectedSuccess(sl->stripeTestMode()), s(u"Stripe v načinu Test je povezan."));
}

TEST(SlovenianCatalogue, ArgumentsAreInsertedUnchanged)
{
    const auto sl = lookupAppLocalizations({"sl"});
    EXPECT_EQ(sl->frozenUntilDate(QString()), s(u"Zamrznjeno do "));
    EXPECT_EQ(sl->wizardUploadErrorWithDetail(QVariant(s(u"logo.png")), QVariant(QString())), s(u"logo.png ()"));
    // With an empty field name the blanks on both sides of it remain, which gives two in a row;
    // the message does not tidy up around its argument.
    EXPECT_EQ(sl->fieldIsRequired(QVariant(QString())), s(u"Polje  je obvezno"));
    EXPECT_EQ(sl->deleteCompanyConfirmation(s(u"Kava d.o.o.")),
              s(u"Ali res želite izbrisati „Kava d.o.o.“? Tega dejanja ni mogoče razveljaviti, odstranjeni bodo "
                u"tudi vsi povezani podatki."));
    // The same detail is handed over once as QString and once as QVariant, and the two messages
    // must not differ.
    EXPECT_EQ(sl->errorWithDetail(s(u"časovna omejitev")), sl->nfcError(QVariant(s(u"časovna omejitev"))));
}

TEST(SlovenianCatalogue, SharedTextsAndTheConsentLine)
{
    const auto sl = lookupAppLocalizations({"sl"});
    EXPECT_EQ(sl->uploading(), s(u"Nalaganje …"));
    // Keys that share a wording are compared with each other, so a new text for one of them fails
    // here until its partner follows.
    EXPECT_EQ(sl->loading(), sl->uploading());
    EXPECT_EQ(sl->networkRetry(), s(u"Poskusi znova"));
    EXPECT_EQ(sl->wizardTryAgain(), sl->retry());
    EXPECT_EQ(sl->business(), sl->company());
    EXPECT_EQ(sl->emailRequired(), sl->invalidEmail());
    EXPECT_EQ(sl->scannerPhoneNumber(), sl->phoneNumber());
    EXPECT_EQ(sl->readerHoldPhoneOnReader(), s(u"Telefon držite ob čitalniku…"));
    EXPECT_EQ(sl->stornoWarning(), s(u"• vrnili plačilo, če je bilo plačano s kartico,\n• ustvarili storno račun.\n"
                                     u"• Tega dejanja ni mogoče razveljaviti."));
    // The hint repeats the label of the button in quotation marks. Taking that label from
    // enrollFormButton() ties the two together when either is reworded.
    EXPECT_EQ(sl->enrollConsentHint(), s(u"S klikom na „") + sl->enrollFormButton() + s(u"“ se strinjate z našimi"));
    // No separators are added between the five pieces, so each blank between words has to come
    // from the texts.
    const QString line =
        sl->byContinuingAgree() + sl->termsOfService() + sl->agreeAnd() + sl->privacyPolicy() + sl->agreeSuffix();
    EXPECT_EQ(line, s(u"Z nadaljevanjem se strinjate z dokumentoma Pogoji uporabe in Politika zasebnosti"));
}

// Progress texts end with a blank and the ellipsis character, never three full stops; no invisible characters.
TEST(SlovenianCatalogue, PunctuationAndCharacters)
{
    const auto sl = lookupAppLocalizations({"sl"});
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*sl);
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << call.key;
        // This is the em dash. The shorter en dash is allowed and is used in several texts, for
        // example between the name and the result in wizardAiFoundImages.
        EXPECT_FALSE(text.contains(u'\u2014')) << call.key;
        // The characters refused are the no-break space and its narrow variant, the zero-width
        // characters and direction marks from U+200B to U+200F, the word joiner and the byte order
        // mark. On screen they are hard or impossible to notice, so they are written as escapes
        // and checked one character at a time.
        for (const QChar c : text)
            EXPECT_FALSE(c == u'\u00A0' || c == u'\u202F' || (c >= u'\u200B' && c <= u'\u200F') || c == u'\u2060' ||
                         c == u'\uFEFF')
                << call.key;
    }
}

} // namespace
} // namespace merovin
