/*
 * Pins the Croatian catalogue down to the exact wording: plural forms, argument order, insertion
 * of arguments, shared texts, stray invisible characters and agreement with Qt's own labels. The
 * tests look the catalogue up afresh and share no data, so they can run in any order. Most compare
 * an accessor's result with a literal; the character test instead walks l10n::accessorCalls(), and
 * the label test compares with what Qt translates. That last one installs a translator for the
 * whole process and has to take it out again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/kit_localizations_fallback.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1, 21, 31 and 101; few for 2 to 4, 22 to 24; other for 0, 5 to 20 (11 to 14 included), 25 and 111.
TEST(CroatianCatalogue, PluralFormsFollowTheCount)
{
    // The lookup names a region as well, and the catalogue still has to report plain "hr", so a
    // region does not lead away from the language.
    const auto hr = lookupAppLocalizations({"hr", {}, "HR"});
    ASSERT_EQ(hr->localeName(), "hr");
    // The form depends on the last digit and on the last two. 22 ends in 2 and is not 12, so it
    // takes few ("22 dostupne stranice"); 111 ends in 1 but its last two digits are 11, so it
    // takes other ("111 dostupnih stranica"). daysLeft changes its verb too: "Preostao je",
    // "Preostala su", "Preostalo je". At 0 reviewBackLinksCount has a sentence of its own without
    // a digit, while the other calls use the other form.
    test::expectPluralTable(
        {
            {"wizardAiPagesAvailable", [&](qint64 n) { return hr->wizardAiPagesAvailable(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return hr->reviewBackLinksCount(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return hr->triggerDaysBefore(n); }},
            {"daysLeft", [&](qint64 n) { return hr->daysLeft(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return hr->stampRewardsToRedeem(n); }},
        },
        {
            {0,
             {u"0 dostupnih stranica", u"Nema dodanih poveznica", u"0 dana prije", u"Preostalo je 0 dana",
              u"0 nagrada za preuzimanje"}},
            {1,
             {u"1 dostupna stranica", u"1 poveznica", u"1 dan prije", u"Preostao je 1 dan",
              u"1 nagrada za preuzimanje"}},
            {2,
             {u"2 dostupne stranice", u"2 poveznice", u"2 dana prije", u"Preostala su 2 dana",
              u"2 nagrade za preuzimanje"}},
            {4,
             {u"4 dostupne stranice", u"4 poveznice", u"4 dana prije", u"Preostala su 4 dana",
              u"4 nagrade za preuzimanje"}},
            {5,
             {u"5 dostupnih stranica", u"5 poveznica", u"5 dana prije", u"Preostalo je 5 dana",
              u"5 nagrada za preuzimanje"}},
            {11,
             {u"11 dostupnih stranica", u"11 poveznica", u"11 dana prije", u"Preostalo je 11 dana",
              u"11 nagrada za preuzimanje"}},
            {12,
             {u"12 dostupnih stranica", u"12 poveznica", u"12 dana prije", u"Preostalo je 12 dana",
              u"12 nagrada za preuzimanje"}},
            {21,
             {u"21 dostupna stranica", u"21 poveznica", u"21 dan prije", u"Preostao je 21 dan",
              u"21 nagrada za preuzimanje"}},
            {22,
             {u"22 dostupne stranice", u"22 poveznice", u"22 dana prije", u"Preostala su 22 dana",
              u"22 nagrade za preuzimanje"}},
            {25,
             {u"25 dostupnih stranica", u"25 poveznica", u"25 dana prije", u"Preostalo je 25 dana",
              u"25 nagrada za preuzimanje"}},
            {101,
             {u"101 dostupna stranica", u"101 poveznica", u"101 dan prije", u"Preostao je 101 dan",
              u"101 nagrada za preuzimanje"}},
            {111,
             {u"111 dostupnih stranica", u"111 poveznica", u"111 dana prije", u"Preostalo je 111 dana",
              u"111 nagrada za preuzimanje"}},
        });
    // Few and other are spelled alike for this noun, so 2 and 5 both give "terminala" and only 1
    // differs.
    EXPECT_EQ(hr->terminalCount(1), s(u"1 terminal"));
    EXPECT_EQ(hr->terminalCount(2), s(u"2 terminala"));
    EXPECT_EQ(hr->terminalCount(5), s(u"5 terminala"));
    // 21 and 12 hold the same digits but fall into different categories, one for 21 and other for
    // 12.
    EXPECT_EQ(hr->loyaltyAnalyticsVisitCount(21), s(u"21 posjet"));
    EXPECT_EQ(hr->loyaltyAnalyticsVisitCount(12), s(u"12 posjeta"));
    // The count of numbers is always three, whatever the caller passes.
    for (const qint64 n : {1, 3, 5})
        EXPECT_EQ(hr->testPhoneMaxNumbers(n), s(u"Najviše 3 broja")) << n;
    // Counted days follow the count and keep plain digits.
    EXPECT_EQ(hr->passFrozenForDays(1000), s(u"Propusnica zamrznuta na 1000 dana"));
    EXPECT_EQ(hr->loyaltyAnalyticsRangeDays(1), s(u"1 dan"));
}

// Arguments of different kinds and values are used so that a swapped pair shows up in the text.
TEST(CroatianCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto hr = lookupAppLocalizations({"hr"});
    EXPECT_EQ(hr->activeTemplatesCount(3, 10), s(u"Aktivno: 3 od 10"));
    // The count is the last argument and alone decides the noun: 21 gives "dan", while 3 in the
    // next check gives "dana". The field and the operator are inserted in front of it as passed.
    EXPECT_EQ(hr->audienceClauseDaysAgo(s(u"Zadnje skeniranje"), QVariant(s(u"prije")), 21),
              s(u"Zadnje skeniranje prije 21 dan unatrag"));
    EXPECT_EQ(hr->audienceClauseDaysFromNow(s(u"Datum isteka"), QVariant(s(u"nakon")), 3),
              s(u"Datum isteka nakon 3 dana unaprijed"));
    EXPECT_EQ(hr->audienceSummaryWithCount(s(u"Svi članovi"), 1), s(u"Svi članovi · ~1 osoba"));
    EXPECT_EQ(hr->audienceSummaryWithCount(s(u"Svi članovi"), 22), s(u"Svi članovi · ~22 osobe"));
    // The form follows the visits alone; the period is inserted as given.
    EXPECT_EQ(hr->visitsIn(1, hr->visitsPeriodDays(30)), s(u"1 dolazak u 30 dana"));
    // The inner call inflects the period first and the outer call inflects the visits. The two
    // categories are mixed on purpose: 14 is other ("dolazaka") beside 2 as few ("tjedna"), and
    // below 22 is few ("dolaska") beside 1 as one ("mjesec").
    EXPECT_EQ(hr->visitsIn(14, hr->visitsPeriodWeeks(2)), s(u"14 dolazaka u 2 tjedna"));
    EXPECT_EQ(hr->visitsIn(22, hr->visitsPeriodMonths(1)), s(u"22 dolaska u 1 mjesec"));
    // The noun is an object here, so one reads "sliku", few "slike" and other "slika".
    EXPECT_EQ(hr->wizardAiFoundImages(s(u"Kavana Roma"), 21), s(u"Kavana Roma — pronašli smo 21 sliku za rad."));
    EXPECT_EQ(hr->wizardAiFoundImages(s(u"Kavana Roma"), 3), s(u"Kavana Roma — pronašli smo 3 slike za rad."));
    EXPECT_EQ(hr->wizardAiFoundImages(s(u"Kavana Roma"), 12), s(u"Kavana Roma — pronašli smo 12 slika za rad."));
    EXPECT_EQ(hr->loyaltyAnalyticsSlot(s(u"Po"), 9, 12), s(u"Po 9–12 h"));
    EXPECT_EQ(hr->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"Mjesečno, 15. dan u 09:00"));
    // The line breaks are part of the expected text: three after the first line, which leaves two
    // blank lines for the user's answer, then one between version and time.
    EXPECT_EQ(hr->reportAiContentEmailBody(QStringLiteral("1.2.0"), QStringLiteral("2026-12-19 10:00")),
              s(u"Opišite što nije bilo u redu s izrađenim dizajnom:\n\n\nVerzija aplikacije: 1.2.0\n"
                u"Vrijeme: 2026-12-19 10:00"));
    // The payment mode keeps its English name and the first message shows it twice.
    EXPECT_EQ(hr->disconnectStripeConfirmation(hr->stripeLiveMode()),
              s(u"Jeste li sigurni da želite prekinuti vezu sa Stripe Live računom? Više nećete moći primati "
                u"plaćanja u Live načinu dok se ponovno ne povežete."));
    // The mode is the result of another accessor, so this text changes whenever stripeTestMode
    // does.
    EXPECT_EQ(hr->stripeModeConnectedSuccess(hr->stripeTestMode()), s(u"Stripe Test način uspješno povezan!"));
}

// Empty, punctuated and repeated arguments show that the text around a placeholder stays as it is
// whatever is put in.
TEST(CroatianCatalogue, ArgumentsAreInsertedUnchanged)
{
    const auto hr = lookupAppLocalizations({"hr"});
    // A null QString is inserted as nothing, and the brackets and the blank after the colon
    // remain.
    EXPECT_EQ(hr->accountProfileNotFound(QString()), s(u"Profil vašeg računa nije pronađen (ID: )."));
    // The message begins with its argument, so an empty one leaves the leading blank in place.
    EXPECT_EQ(hr->fieldIsRequired(QString()), s(u" je obavezno"));
    // The quotation marks belong to the message and differ: double here, single in the next two
    // checks. The full stops inside the name come through as passed.
    EXPECT_EQ(hr->deleteCompanyConfirmation(s(u"Kava d.o.o.")),
              s(u"Jeste li sigurni da želite obrisati \"Kava d.o.o.\"? Ova radnja se ne može poništiti i uklonit "
                u"će sve povezane podatke."));
    EXPECT_EQ(hr->deleteLocationConfirmation(s(u"Centar")),
              s(u"Jeste li sigurni da želite obrisati 'Centar'? Ova akcija se ne može poništiti."));
    EXPECT_EQ(hr->deleteMembershipPlanConfirmation(s(u"Zlatni")),
              s(u"Jeste li sigurni da želite obrisati plan članstva 'Zlatni'? Ova radnja se ne može poništiti."));
    EXPECT_EQ(hr->dateRange(QVariant(s(u"1. 3.")), QVariant(s(u"5. 3."))), s(u"1. 3. - 5. 3."));
    EXPECT_EQ(hr->initialArrivalsHint(10), s(u"Već iskorišteni dolasci (0 - 10)"));
    // The argument is not shown.
    EXPECT_EQ(hr->errorLoadingItemData(s(u"member")), hr->errorLoadingItemData(s(u"bilo što")));
    // The comparison above only shows that two arguments give the same result; this one pins the
    // wording itself.
    EXPECT_EQ(hr->errorLoadingItemData(s(u"member")), s(u"Greška pri učitavanju podataka člana"));
}

TEST(CroatianCatalogue, SharedTextsAndTheConsentLine)
{
    const auto hr = lookupAppLocalizations({"hr"});
    EXPECT_EQ(hr->passRenewed(), s(u"Propusnica je uspješno obnovljena"));
    EXPECT_EQ(hr->location(), s(u"Lokacija"));
    EXPECT_EQ(hr->activateAction(), s(u"Aktiviraj"));
    // Two keys are compared with each other, not with a literal, so a change to one has to be made
    // to the other as well.
    EXPECT_EQ(hr->wizardCreateTemplate(), hr->createTemplate());
    // The single ellipsis character here and the three full stops in the next text count as
    // different strings.
    EXPECT_EQ(hr->wizardCreating(), s(u"Stvaranje predloška…"));
    EXPECT_EQ(hr->loadingTemplates(), s(u"Učitavanje predložaka..."));
    // The five pieces are joined in reading order with nothing added, so the blanks between words
    // must come from the pieces themselves.
    const QString line =
        hr->byContinuingAgree() + hr->termsOfService() + hr->agreeAnd() + hr->privacyPolicy() + hr->agreeSuffix();
    EXPECT_EQ(line, s(u"Nastavkom prihvaćate Uvjete korištenja i Pravila privatnosti"));
    // The joined line would still match if its last words moved from privacyPolicy into the
    // suffix; this check rules that out.
    EXPECT_TRUE(hr->agreeSuffix().isEmpty());
}

// Croatian texts carry no direction marks, no-break spaces or zero-width characters.
TEST(CroatianCatalogue, NoTextHoldsAnInvisibleCharacter)
{
    const auto hr = lookupAppLocalizations({"hr"});
    // Each entry needs only the catalogue to produce its text, so the test never spells out keys
    // or arguments and reports a failure by the entry's key.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*hr);
        // The range U+200B to U+200F covers the zero-width space, non-joiner and joiner and the
        // two direction marks. The single values are the no-break space, the narrow no-break
        // space, the word joiner and the byte order mark. A text with two such characters reports
        // two failures.
        for (const QChar c : text)
            EXPECT_FALSE(c == u'\u00A0' || c == u'\u202F' || (c >= u'\u200B' && c <= u'\u200F') || c == u'\u2060' ||
                         c == u'\uFEFF')
                << call.key;
    }
}

// The save and cancel keys answer the toolkit's own Croatian labels.
TEST(CroatianCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    // The compiled Qt translation has to be present on the machine, so a null result stops the
    // test with a hint and nothing has been installed yet.
    auto translator = KitLocalizationsFallback::load({"hr"});
    ASSERT_NE(translator, nullptr) << "qtbase_hr.qm is missing: run scripts/setup";
    // Qt keeps only the pointer and does not take ownership; the local smart pointer must live as
    // long as the translator is installed.
    QCoreApplication::installTranslator(translator.get());
    const auto hr = lookupAppLocalizations({"hr"});
    // translate() returns its source text when it finds no entry, so the Croatian label is found
    // only while the translator is installed.
    EXPECT_EQ(hr->cancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(hr->dialogCancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(hr->save(), QCoreApplication::translate("QPlatformTheme", "Save"));
    // Installed translators apply to the whole process, so leaving this one in would give later
    // tests Croatian labels. The checks above are EXPECT, so a mismatch still reaches this line.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
