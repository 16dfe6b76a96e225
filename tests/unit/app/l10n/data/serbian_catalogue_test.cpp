/*
 * Checks the Serbian texts the app gets from the localization registry, both for the plain
 * catalogue and for the one requested with the Latin script. Each test looks its catalogues up
 * afresh, so no state passes between tests and their order does not matter. The lookup test and
 * the closing sweep address the two catalogues by position, which ties them to the order in which
 * the helper fills its vector. Expected texts are spelled out, or built from other accessors where
 * two messages have to agree, so a change of wording in the catalogue has to be repeated here.
 */
#include <gtest/gtest.h>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Both Serbian catalogues: the plain one and the one asked for with the Latin script.
std::vector<std::unique_ptr<AppLocalizations>> serbianCatalogues()
{
    // Filled with push_back because a braced initializer list would copy its elements, and a
    // unique_ptr cannot be copied. The vector owns the catalogues, so they live as long as the
    // caller keeps it.
    std::vector<std::unique_ptr<AppLocalizations>> catalogues;
    // The plain catalogue has to stay at index 0 and the Latin-script one at index 1; callers tell
    // them apart by nothing else.
    catalogues.push_back(lookupAppLocalizations({"sr", {}, "RS"}));
    catalogues.push_back(lookupAppLocalizations({"sr", "Latn", "RS"}));
    return catalogues;
}

TEST(SerbianCatalogue, LookupGivesBothClasses)
{
    const auto catalogues = serbianCatalogues();
    // The region RS takes part in the request but not in the name: sr with RS answers "sr", and sr
    // with Latn and RS answers "sr_Latn".
    EXPECT_EQ(catalogues[0]->localeName(), "sr");
    EXPECT_EQ(catalogues[1]->localeName(), "sr_Latn");
}

// One for 1 and 21; few for 2 and 22; other for 0, 5, 11 and 112; the same through sr_Latn.
TEST(SerbianCatalogue, PluralFormsFollowTheLastDigits)
{
    // The returned vector lives until the loop ends, so the lambdas below may capture sr by
    // reference; they are used within the same pass.
    for (const auto& sr : serbianCatalogues()) {
        // Both passes run the same checks, so the trace adds the locale name to a failure; without
        // it the two catalogues could not be told apart in the output.
        SCOPED_TRACE(sr->localeName().toStdString());
        // The texts in a row stand in the order of the accessors listed first, so adding an
        // accessor means adding a text at the same place in every row. For 0 only the link count
        // has a wording of its own, "Nema dodatih linkova"; the others use the form for 5. The row
        // for 112 shows that the last two digits outrank the last one: it ends in 2, yet reads
        // "112 dana" and "112 linkova" like 11, while 22 gives "22 linka".
        test::expectPluralTable(
            {
                {"triggerDaysBefore", [&](qint64 n) { return sr->triggerDaysBefore(n); }},
                {"reviewBackLinksCount", [&](qint64 n) { return sr->reviewBackLinksCount(n); }},
                {"daysLeft", [&](qint64 n) { return sr->daysLeft(n); }},
                {"wizardAiPagesAvailable", [&](qint64 n) { return sr->wizardAiPagesAvailable(n); }},
                {"stampRewardsToRedeem", [&](qint64 n) { return sr->stampRewardsToRedeem(n); }},
            },
            {
                {0,
                 {u"0 dana ranije", u"Nema dodatih linkova", u"Još 0 dana", u"Dostupno je 0 stranica",
                  u"0 neiskorišćenih nagrada"}},
                {1, {u"1 dan ranije", u"1 link", u"Još 1 dan", u"Dostupna je 1 stranica", u"1 neiskorišćena nagrada"}},
                {2,
                 {u"2 dana ranije", u"2 linka", u"Još 2 dana", u"Dostupne su 2 stranice", u"2 neiskorišćene nagrade"}},
                {5,
                 {u"5 dana ranije", u"5 linkova", u"Još 5 dana", u"Dostupno je 5 stranica",
                  u"5 neiskorišćenih nagrada"}},
                {11,
                 {u"11 dana ranije", u"11 linkova", u"Još 11 dana", u"Dostupno je 11 stranica",
                  u"11 neiskorišćenih nagrada"}},
                {21,
                 {u"21 dan ranije", u"21 link", u"Još 21 dan", u"Dostupna je 21 stranica",
                  u"21 neiskorišćena nagrada"}},
                {22,
                 {u"22 dana ranije", u"22 linka", u"Još 22 dana", u"Dostupne su 22 stranice",
                  u"22 neiskorišćene nagrade"}},
                {112,
                 {u"112 dana ranije", u"112 linkova", u"Još 112 dana", u"Dostupno je 112 stranica",
                  u"112 neiskorišćenih nagrada"}},
            });
        // The count is the second argument here, and it still picks the noun: 3 gives "osobe" and
        // 5 gives "osoba". The tilde comes from the message, not from the caller.
        EXPECT_EQ(sr->audienceSummaryWithCount(s(u"Svi članovi"), 3), s(u"Svi članovi · ~3 osobe"));
        EXPECT_EQ(sr->audienceSummaryWithCount(s(u"Svi članovi"), 5), s(u"Svi članovi · ~5 osoba"));
        // The maximum is always three numbers, whatever the caller passes.
        for (const qint64 n : {1, 2, 5, 21})
            EXPECT_EQ(sr->testPhoneMaxNumbers(n), s(u"Najviše 3 broja")) << n;
        // Without a plural choice the noun keeps one form.
        EXPECT_EQ(sr->renewalsResetAfterArrivals(1), s(u"Obnove se resetuju posle 1 dolaska"));
    }
}

TEST(SerbianCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto sr = lookupAppLocalizations({"sr"});
    EXPECT_EQ(sr->wizardStepOf(2, 5), s(u"Korak 2 od 5"));
    EXPECT_EQ(sr->activeTemplatesCount(3, 10), s(u"Aktivno: 3 od 10"));
    EXPECT_EQ(sr->campaignDetailDeliveryStats(12, 0), s(u"Poslato: 12 · neuspelo: 0"));
    // The detail view and the dialog must word the same statistics alike, so the second is
    // compared with the first instead of with a literal.
    EXPECT_EQ(sr->campaignDialogDeliveryStats(12, 0), sr->campaignDetailDeliveryStats(12, 0));
    EXPECT_EQ(sr->requestFailedWithDetail(503, s(u"Nedostupno")), s(u"Zahtev nije uspeo (503): Nedostupno"));
    // The Latin-script catalogue gets one message with arguments as well, with an English detail
    // that must come through untranslated.
    const auto latin = lookupAppLocalizations({"sr", "Latn"});
    EXPECT_EQ(latin->requestFailedWithDetail(404, QStringLiteral("Not Found")),
              s(u"Zahtev nije uspeo (404): Not Found"));
    // visitsPeriodDays(30) makes a finished text that visitsIn inserts, so the first argument
    // alone decides between the noun forms.
    EXPECT_EQ(sr->visitsIn(2, sr->visitsPeriodDays(30)), s(u"2 dolaska za 30 dana"));
    // Verb, participle and noun all change with the count: 1 gives "pronađena je 1 slika", 22
    // gives "pronađene su 22 slike" and 11 gives "pronađeno je 11 slika". Each form therefore
    // needs a whole sentence, not just another noun.
    EXPECT_EQ(sr->wizardAiFoundImages(s(u"Kafe Roma"), 1), s(u"Kafe Roma — pronađena je 1 slika za rad."));
    EXPECT_EQ(sr->wizardAiFoundImages(s(u"Kafe Roma"), 22), s(u"Kafe Roma — pronađene su 22 slike za rad."));
    EXPECT_EQ(sr->wizardAiFoundImages(s(u"Kafe Roma"), 11), s(u"Kafe Roma — pronađeno je 11 slika za rad."));
    // 21 counts as one because it ends in 1 but not in 11, hence "21 dan" and not "21 dana".
    EXPECT_EQ(sr->audienceClauseDaysAgo(s(u"Poslednje skeniranje"), QVariant(s(u"je")), 21),
              s(u"Poslednje skeniranje je 21 dan unazad"));
    EXPECT_EQ(sr->dateRange(QVariant(s(u"1. 3.")), QVariant(s(u"5. 3."))), s(u"1. 3. – 5. 3."));
    EXPECT_EQ(sr->networkTimeAgoMinutes(7), s(u"pre 7 min"));
    EXPECT_EQ(sr->reportAiContentEmailBody(QStringLiteral("1.2.0"), QStringLiteral("2026-12-19 10:00")),
              s(u"Opišite šta nije bilo u redu sa napravljenim dizajnom:\n\n\nVerzija aplikacije: 1.2.0\n"
                u"Vreme: 2026-12-19 10:00"));
    // The mode keeps its English name and the confirmation shows it twice.
    EXPECT_EQ(sr->disconnectStripeConfirmation(sr->stripeLiveMode()),
              s(u"Da li ste sigurni da želite da prekinete vezu sa Stripe nalogom u režimu Live? Nećete moći da "
                u"primate uplate u režimu Live dok ga ponovo ne povežete."));
}

TEST(SerbianCatalogue, ArgumentsAreInsertedUnchanged)
{
    const auto sr = lookupAppLocalizations({"sr"});
    // An empty date leaves the blank in front of it in place; the message neither trims its end
    // nor drops the argument.
    EXPECT_EQ(sr->frozenUntilDate(QString()), s(u"Zamrznuto do "));
    EXPECT_EQ(sr->wizardUploadErrorWithDetail(QVariant(s(u"logo.png")), QVariant(QString())), s(u"logo.png ()"));
    EXPECT_EQ(sr->deleteCompanyConfirmation(s(u"Kafa d.o.o.")),
              s(u"Da li ste sigurni da želite da izbrišete „Kafa d.o.o.“? Ova radnja se ne može opozvati i uklanja "
                u"sve povezane podatke."));
    // One accessor is given a QString and the other a QVariant holding the same text; both have to
    // produce the same message.
    EXPECT_EQ(sr->errorWithDetail(s(u"isteklo vreme")), sr->nfcError(QVariant(s(u"isteklo vreme"))));
}

TEST(SerbianCatalogue, QuotedTextsAndTheConsentLine)
{
    const auto sr = lookupAppLocalizations({"sr"});
    EXPECT_EQ(sr->wizardGetStarted(), s(u"Počnite"));
    EXPECT_EQ(sr->or_(), s(u"ILI"));
    EXPECT_EQ(sr->triggerWeekdayInitialThu(), s(u"Če"));
    EXPECT_EQ(sr->uploading(), s(u"Otpremanje..."));
    EXPECT_EQ(sr->updateChecking(), s(u"Provera ažuriranja…"));
    EXPECT_EQ(sr->retry(), s(u"Pokušaj ponovo"));
    EXPECT_EQ(sr->wizardTryAgain(), sr->networkRetry());
    EXPECT_EQ(sr->employees(), sr->employee());
    EXPECT_EQ(sr->logout(), sr->wizardAccountLogOut());
    EXPECT_EQ(sr->stornoWarning(), s(u"• Vratiti novac ako je plaćeno karticom\n• Napraviti storno račun\n"
                                     u"• Ova radnja se ne može opozvati"));
    // The hint quotes the label of the enrolment button. Building the expected text from
    // enrollFormButton() makes the test fail when the button is reworded but the hint is not.
    EXPECT_EQ(sr->enrollConsentHint(), s(u"Klikom na „") + sr->enrollFormButton() + s(u"“ prihvatate naše"));
    // The five pieces are joined without separators, so the blanks between them have to be part of
    // the texts themselves. Trimming one of the pieces would run two words together.
    const QString line =
        sr->byContinuingAgree() + sr->termsOfService() + sr->agreeAnd() + sr->privacyPolicy() + sr->agreeSuffix();
    EXPECT_EQ(line, s(u"Nastavkom prihvatate Uslove korišćenja i Politiku privatnosti"));
}

// Latin script only, and the Latin-script class answers every key as the plain one.
TEST(SerbianCatalogue, LatinScriptThroughout)
{
    const auto catalogues = serbianCatalogues();
    // The sweep runs over the shared accessor list, so a message added there is checked here
    // without a new line in this test. Both catalogues answer through the same call object, which
    // makes the two texts comparable.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*catalogues[0]);
        EXPECT_EQ(call.call(*catalogues[1]), text) << call.key;
        // Digits, blanks and punctuation belong to the common script and pass; a single Cyrillic
        // letter in a text is enough to fail, and the key names the message.
        for (const QChar c : text)
            EXPECT_FALSE(c.script() == QChar::Script_Cyrillic) << call.key;
    }
}

} // namespace
} // namespace merovin
