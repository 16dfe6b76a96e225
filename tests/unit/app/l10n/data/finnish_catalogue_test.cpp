/*
 * Holds the Finnish message catalogue to literal texts and checks which of its messages may read
 * the same as in English. The first three tests call accessors with chosen counts and arguments,
 * where the case ending of the counted noun matters as much as the number. The fourth hands the
 * catalogue and a list of keys to a shared check, so a message that happens to match the English
 * one needs an entry there. The last test installs the toolkit's Finnish translator for its own
 * duration, because the save label is expected to equal the toolkit's.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1 only, other for 0 and every other count; the one form is the nominative, the other the partitive.
TEST(FinnishCatalogue, PluralFormsFollowTheCount)
{
    // Asked for with a region, the catalogue still has to report the plain name "fi".
    const auto fi = lookupAppLocalizations({"fi", {}, "FI"});
    ASSERT_EQ(fi->localeName(), "fi");
    // Each row gives its texts in the order of the accessors above. 21 reads "21 päivää", so a
    // final 1 does not bring back the singular. The million row takes the same form as 2 and also
    // fixes that the digits are printed without grouping. At 0 the links message drops the number
    // and says "Ei linkkejä".
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return fi->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return fi->terminalCount(n); }},
            {"permissionsCount", [&](qint64 n) { return fi->permissionsCount(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return fi->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return fi->loyaltyAnalyticsVisitCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return fi->expiredDaysAgo(n); }},
        },
        {
            {0,
             {u"0 päivää jäljellä", u"0 päätelaitetta", u"0 käyttöoikeutta", u"Ei linkkejä", u"0 käyntiä",
              u"Vanhentui 0 päivää sitten"}},
            {1,
             {u"1 päivä jäljellä", u"1 päätelaite", u"1 käyttöoikeus", u"1 linkki", u"1 käynti",
              u"Vanhentui 1 päivä sitten"}},
            {2,
             {u"2 päivää jäljellä", u"2 päätelaitetta", u"2 käyttöoikeutta", u"2 linkkiä", u"2 käyntiä",
              u"Vanhentui 2 päivää sitten"}},
            {5,
             {u"5 päivää jäljellä", u"5 päätelaitetta", u"5 käyttöoikeutta", u"5 linkkiä", u"5 käyntiä",
              u"Vanhentui 5 päivää sitten"}},
            {21,
             {u"21 päivää jäljellä", u"21 päätelaitetta", u"21 käyttöoikeutta", u"21 linkkiä", u"21 käyntiä",
              u"Vanhentui 21 päivää sitten"}},
            {1000000,
             {u"1000000 päivää jäljellä", u"1000000 päätelaitetta", u"1000000 käyttöoikeutta", u"1000000 linkkiä",
              u"1000000 käyntiä", u"Vanhentui 1000000 päivää sitten"}},
        });
    // The noun alone changes with the count, "palkinto" to "palkintoa"; "lunastettavana" stays as
    // it is.
    EXPECT_EQ(fi->stampRewardsToRedeem(1), s(u"1 palkinto lunastettavana"));
    EXPECT_EQ(fi->stampRewardsToRedeem(4), s(u"4 palkintoa lunastettavana"));
    EXPECT_EQ(fi->wizardAiPagesAvailable(1), s(u"1 sivu saatavilla"));
    EXPECT_EQ(fi->campaignSummaryDaysBeforeExpiry(11), s(u"11 päivää ennen päättymistä"));
    // Every caller passes 3.
    EXPECT_EQ(fi->testPhoneMaxNumbers(3), s(u"Enintään 3 numeroa"));
    // Messages without plural forms keep one form, also for 1.
    EXPECT_EQ(fi->passFrozenForDays(1), s(u"Kortti jäädytetty 1 päiväksi"));
    // "Kuluttua" calls for the genitive "päivän" after any number, which is why one form is
    // enough.
    EXPECT_EQ(fi->certificateExpiresInDays(1), s(u"Varmenne vanhenee 1 päivän kuluttua"));
    // An abbreviation carries no case ending, so it fits 1 as well as any other count.
    EXPECT_EQ(fi->loyaltyAnalyticsRangeDays(1), s(u"1 pv"));
}

// Pins where each argument lands and which of them picks the plural form. Arguments that share a
// type get different values, so that a swap shows in the text.
TEST(FinnishCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto fi = lookupAppLocalizations({"fi"});
    const QString field = s(u"Viimeisin skannaus");
    const QString op = s(u"ennen");
    // The count is the third argument here and the second below.
    EXPECT_EQ(fi->audienceClauseDaysAgo(field, op, 1), s(u"Viimeisin skannaus ennen 1 päivä sitten"));
    // 3 moves "päivä" to the partitive "päivää", while the two texts before it stay untouched.
    EXPECT_EQ(fi->audienceClauseDaysAgo(field, op, 3), s(u"Viimeisin skannaus ennen 3 päivää sitten"));
    // Both forms read alike.
    EXPECT_EQ(fi->audienceClauseDaysFromNow(field, op, 1), s(u"Viimeisin skannaus ennen 1 päivän päästä"));
    // "Päästä" takes "päivän" whatever the number, so this text differs from the one for 1 in the
    // digit alone.
    EXPECT_EQ(fi->audienceClauseDaysFromNow(field, op, 5), s(u"Viimeisin skannaus ennen 5 päivän päästä"));
    EXPECT_EQ(fi->audienceSummaryWithCount(s(u"Kaikki jäsenet"), 1), s(u"Kaikki jäsenet · ~1 henkilö"));
    EXPECT_EQ(fi->audienceSummaryWithCount(s(u"Kaikki jäsenet"), 3), s(u"Kaikki jäsenet · ~3 henkilöä"));
    // The counted noun is the object of "löysimme" here, so one image reads "kuvan" and not the
    // nominative "kuva". For 3 the partitive "kuvaa" returns, as in the plural table.
    EXPECT_EQ(fi->wizardAiFoundImages(QStringLiteral("Kahvila Roma"), 1),
              s(u"Kahvila Roma – löysimme 1 kuvan käytettäväksi."));
    EXPECT_EQ(fi->wizardAiFoundImages(QStringLiteral("Kahvila Roma"), 3),
              s(u"Kahvila Roma – löysimme 3 kuvaa käytettäväksi."));
    // The form follows the visits alone; the slash between blanks reads "per".
    EXPECT_EQ(fi->visitsIn(1, fi->visitsPeriodDays(30)), s(u"1 käynti / 30 päivää"));
    // The period is worded by its own count before it goes in: one week gives "1 viikko" although
    // the five visits take "käyntiä".
    EXPECT_EQ(fi->visitsIn(5, fi->visitsPeriodWeeks(1)), s(u"5 käyntiä / 1 viikko"));
    // Counts out of a total and ranges take no blanks.
    EXPECT_EQ(fi->stampProgress(3, 10), s(u"3/10 leimaa"));
    EXPECT_EQ(fi->activeTemplatesCount(2, 5), s(u"2/5 aktiivisena"));
    // Both numbers arrive as text, unlike in stampProgress, so any formatting of them is up to the
    // caller.
    EXPECT_EQ(fi->arrivalsCount(QStringLiteral("3"), QStringLiteral("10")), s(u"3/10 käyntiä"));
    // Large numbers stay ungrouped: 12345, not "12 345".
    EXPECT_EQ(fi->loadMoreSessions(12345, 20000), s(u"Lataa lisää vuoroja (12345/20000)"));
    EXPECT_EQ(fi->wizardStepOf(2, 5), s(u"Vaihe 2/5"));
    // The full stops belong to the dates passed in; the message adds just the dash between them.
    EXPECT_EQ(fi->dateRange(QStringLiteral("1.3."), QStringLiteral("5.3.")), s(u"1.3.–5.3."));
    // The 0 is part of the message. The argument sets the upper end, so 10 gives "0–10".
    EXPECT_EQ(fi->initialArrivalsHint(10), s(u"Jo käytetyt käynnit (0–10)"));
    // The weekday comes first, then the start and end hours, joined as a range behind "klo".
    EXPECT_EQ(fi->loyaltyAnalyticsSlot(s(u"Ma"), 9, 12), s(u"Ma klo 9–12"));
    // The full stop after 15 marks the ordinal and comes from the message, while the time is
    // passed ready formatted.
    EXPECT_EQ(fi->campaignSummaryMonthly(15, QStringLiteral("9.00")), s(u"Joka kuukauden 15. päivä klo 9.00"));
    EXPECT_EQ(fi->campaignSummaryWeekly(s(u"ma, ke"), QStringLiteral("9.00")), s(u"Viikoittain (ma, ke) klo 9.00"));
    // Minutes are not padded: 5 reads "5 min", not "05 min".
    EXPECT_EQ(fi->durationHoursMinutes(7, 5), s(u"7 h 5 min"));
    // The count stands in the sentence and the error detail, passed second, goes into the brackets
    // at the end.
    EXPECT_EQ(fi->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"Kortin tarkistus epäonnistui 3 kertaa peräkkäin – yhdistetään uudelleen… (timeout)"));
    // Straight quotes around the company name only; other names stand unquoted.
    EXPECT_EQ(fi->deleteCompanyConfirmation(QStringLiteral("Oy Esimerkki Ab")),
              s(u"Haluatko varmasti poistaa yrityksen \"Oy Esimerkki Ab\"? Toimintoa ei voi kumota, ja kaikki siihen "
                u"liittyvät tiedot poistetaan."));
    EXPECT_EQ(fi->deleteLocationConfirmation(QStringLiteral("Keskusta")),
              s(u"Haluatko varmasti poistaa toimipisteen Keskusta? Toimintoa ei voi kumota."));
    // The argument is not shown, and one message takes none.
    EXPECT_EQ(fi->errorLoadingItemData(QStringLiteral("anything")), s(u"Virhe jäsenen tietojen lataamisessa"));
    EXPECT_EQ(fi->checkOutConfirmationMessage(), s(u"Haluatko varmasti leimata ulos?"));
}

TEST(FinnishCatalogue, ConsentLineAndLineBreaks)
{
    const auto fi = lookupAppLocalizations({"fi"});
    // Joined without separators, so the blanks between words have to come from the pieces
    // themselves.
    const QString line =
        fi->byContinuingAgree() + fi->termsOfService() + fi->agreeAnd() + fi->privacyPolicy() + fi->agreeSuffix();
    EXPECT_EQ(line, s(u"Jatkamalla hyväksyt käyttöehdot ja tietosuojakäytännön"));
    // The Finnish sentence ends with the privacy text. Checked separately, because the joined line
    // cannot show which piece supplied its ending.
    EXPECT_TRUE(fi->agreeSuffix().isEmpty());
    EXPECT_EQ(fi->stornoConfirmMessage() + QLatin1Char('\n') + fi->stornoWarning(),
              s(u"Haluatko varmasti perua tämän laskun? Tämä toiminto:\n• palauttaa maksun, jos se maksettiin "
                u"kortilla\n• luo hyvityslaskun\n• on peruuttamaton"));
    // Three line breaks make four lines. The wording is left open here, so it can change as long
    // as the number of lines stays.
    EXPECT_EQ(fi->networkImportanceInfo().count(u'\n'), 3);
    // Finnish uses the same mark, U+201D, to open and to close a quotation. The escapes keep it
    // from being mistaken for a straight or an opening quote.
    EXPECT_TRUE(fi->infoBodyPassAccess().startsWith(s(u"\u201DAvautuu heti\u201D näyttää kortin heti.")));
    EXPECT_EQ(fi->reportAiContentEmailSubject(), s(u"Ilmoitus tekoälysisällöstä – Merovin for Windows"));
}

// No key falls back to English except those whose Finnish text is the English one.
TEST(FinnishCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto fi = lookupAppLocalizations({"fi"});
    // Names of services and formats, such as "viber" or "barcodeAztec", are spelt alike in both
    // languages. A new message belongs here when its Finnish text is meant to equal the English
    // one. Being a set, the list gives no meaning to order or repeats.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip", "nfc", "ok",
        "planDurationLabel", "repeatTapWindowSeconds", "slovenian", "stripeConnect", "viber", "whatsapp",
        "wizardAiWalletLabel", "wizardLogoLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*fi, asEnglish);
}

// Save follows the toolkit's Finnish label; cancel is the catalogue's own "Peruuta" whatever the toolkit says.
TEST(FinnishCatalogue, SaveIsTheToolkitLabelAndCancelIsFixed)
{
    auto translator = KitLocalizationsFallback::load({"fi"});
    ASSERT_NE(translator, nullptr) << "qtbase_fi.qm is missing: run scripts/setup";
    // Installed ahead of the label lookup below, which would otherwise return the English source
    // text.
    QCoreApplication::installTranslator(translator.get());
    const auto fi = lookupAppLocalizations({"fi"});
    const QString save = QCoreApplication::translate("QPlatformTheme", "Save");
    // Guards against a lookup that found nothing: the source text "Save" would come back, and
    // equality with it would not show a Finnish label.
    ASSERT_NE(save, QStringLiteral("Save"));
    EXPECT_EQ(fi->editMemberSave(), save);
    EXPECT_EQ(fi->save(), save);
    // Compared with a literal and not with a toolkit lookup, so a different cancel label in the
    // toolkit's file does not affect these three keys.
    EXPECT_EQ(fi->cancel(), s(u"Peruuta"));
    EXPECT_EQ(fi->dialogCancel(), s(u"Peruuta"));
    EXPECT_EQ(fi->editMemberCancel(), s(u"Peruuta"));
    // Withdraws the application-wide translator so that it does not colour the labels seen by
    // later tests.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
