/*
 * Checks the Romanian catalogue against literal texts, from its three plural forms to argument
 * order, quotation marks and spelling. Sentences with a period are built in two steps: one
 * accessor renders the period and the next places that finished text, so each number is inflected
 * on its own. Labels reached through several keys are grouped in a table that holds them to one
 * expected text. A closing sweep over accessorCalls looks at letters instead of wording, so it
 * also reaches messages that have no literal here.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include <vector>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// One for 1 only; few for 0 and counts ending in 01 to 19; other, with "de", for the rest.
TEST(RomanianCatalogue, PluralFormsFollowTheCount)
{
    const auto ro = lookupAppLocalizations({"ro", {}, "RO"});
    // The lookup asks for region RO, yet the catalogue reports the plain language code. A
    // different catalogue would make the whole table meaningless, hence the assertion.
    ASSERT_EQ(ro->localeName(), "ro");
    // The last two digits decide. 19 and 20 sit on either side of the boundary: 19 zile, but 20 de
    // zile. 101 ends in 01 and goes without de, though it is not singular, and 120 ends in 20 and
    // takes de again. The links column writes 1 as Un link, without a digit, and has its own text
    // for 0.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return ro->daysLeft(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return ro->triggerDaysBefore(n); }},
            {"certificateExpiresInDays", [&](qint64 n) { return ro->certificateExpiresInDays(n); }},
            {"networkTimeAgoDays", [&](qint64 n) { return ro->networkTimeAgoDays(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return ro->reviewBackLinksCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return ro->stampRewardsToRedeem(n); }},
            {"loyaltyAnalyticsRangeDays", [&](qint64 n) { return ro->loyaltyAnalyticsRangeDays(n); }},
        },
        {
            {0,
             {u"0 zile rămase", u"Cu 0 zile înainte", u"Certificatul expiră în 0 zile", u"acum 0 zile",
              u"Niciun link adăugat", u"0 recompense de folosit", u"0 zile"}},
            {1,
             {u"1 zi rămasă", u"Cu 1 zi înainte", u"Certificatul expiră în 1 zi", u"acum 1 zi", u"Un link",
              u"1 recompensă de folosit", u"1 zi"}},
            {2,
             {u"2 zile rămase", u"Cu 2 zile înainte", u"Certificatul expiră în 2 zile", u"acum 2 zile", u"2 linkuri",
              u"2 recompense de folosit", u"2 zile"}},
            {5,
             {u"5 zile rămase", u"Cu 5 zile înainte", u"Certificatul expiră în 5 zile", u"acum 5 zile", u"5 linkuri",
              u"5 recompense de folosit", u"5 zile"}},
            {19,
             {u"19 zile rămase", u"Cu 19 zile înainte", u"Certificatul expiră în 19 zile", u"acum 19 zile",
              u"19 linkuri", u"19 recompense de folosit", u"19 zile"}},
            {20,
             {u"20 de zile rămase", u"Cu 20 de zile înainte", u"Certificatul expiră în 20 de zile", u"acum 20 de zile",
              u"20 de linkuri", u"20 de recompense de folosit", u"20 de zile"}},
            {21,
             {u"21 de zile rămase", u"Cu 21 de zile înainte", u"Certificatul expiră în 21 de zile", u"acum 21 de zile",
              u"21 de linkuri", u"21 de recompense de folosit", u"21 de zile"}},
            {101,
             {u"101 zile rămase", u"Cu 101 zile înainte", u"Certificatul expiră în 101 zile", u"acum 101 zile",
              u"101 linkuri", u"101 recompense de folosit", u"101 zile"}},
            {120,
             {u"120 de zile rămase", u"Cu 120 de zile înainte", u"Certificatul expiră în 120 de zile",
              u"acum 120 de zile", u"120 de linkuri", u"120 de recompense de folosit", u"120 de zile"}},
        });
    // The limit of three is part of the text whatever the argument.
    EXPECT_EQ(ro->testPhoneMaxNumbers(1), s(u"Maximum 3 numere"));
    // 25 would bring in de if it were counted, so the plain 3 numere shows that the argument
    // leaves the text alone.
    EXPECT_EQ(ro->testPhoneMaxNumbers(25), s(u"Maximum 3 numere"));
    // One form whatever the number.
    EXPECT_EQ(ro->passFrozenForDays(1), s(u"Card suspendat pentru 1 zi"));
    EXPECT_EQ(ro->renewalsResetAfterArrivals(21), s(u"Reînnoirile se resetează după 21 de vizite"));
    // A label, a colon and the number need no agreement, so 1 keeps the plural Permisiuni.
    EXPECT_EQ(ro->permissionsCount(1), s(u"Permisiuni: 1"));
}

TEST(RomanianCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto ro = lookupAppLocalizations({"ro"});
    EXPECT_EQ(ro->wizardStepOf(2, 5), s(u"Pasul 2 din 5"));
    // Field and operator are fixed strings here, so the results below depend on the message's
    // pattern and the count.
    const QString field = s(u"Ultima scanare");
    const QString op = s(u"înainte de");
    // The count is the third argument here and the second below.
    EXPECT_EQ(ro->audienceClauseDaysAgo(field, op, 1), s(u"Ultima scanare înainte de acum 1 zi"));
    // 22 lies above 19 and takes de, while the 1 above gives 1 zi. The word before the number also
    // differs: acum for days ago, peste for days ahead.
    EXPECT_EQ(ro->audienceClauseDaysFromNow(field, op, 22), s(u"Ultima scanare înainte de peste 22 de zile"));
    EXPECT_EQ(ro->audienceSummaryWithCount(s(u"Toți membrii"), 3), s(u"Toți membrii · ~3 persoane"));
    EXPECT_EQ(ro->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 1),
              s(u"Cafe Roma — am găsit 1 imagine cu care putem lucra."));
    // The name stays as given while the count moves the noun from 1 imagine to 40 de imagini.
    EXPECT_EQ(ro->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 40),
              s(u"Cafe Roma — am găsit 40 de imagini cu care putem lucra."));
    // One sentence holds two numbers with two forms: 1 gives vizită and 30 gives 30 de zile. The
    // next check turns this round, with de on the 20 visits and the singular on the single week.
    EXPECT_EQ(ro->visitsIn(1, ro->visitsPeriodDays(30)), s(u"1 vizită în 30 de zile"));
    EXPECT_EQ(ro->visitsIn(20, ro->visitsPeriodWeeks(1)), s(u"20 de vizite în 1 săptămână"));
    EXPECT_EQ(ro->campaignSummaryOnce(QStringLiteral("12.05.2026"), QStringLiteral("09:00")),
              s(u"O singură dată, 12.05.2026, 09:00"));
    EXPECT_EQ(ro->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"Lunar, în ziua 15, la 09:00"));
    // The hours are joined by an en dash without spaces, and the full stop of the shortened
    // weekday stays in front of the comma.
    EXPECT_EQ(ro->loyaltyAnalyticsSlot(s(u"lun."), 9, 12), s(u"lun., orele 9–12"));
    EXPECT_EQ(ro->stampProgress(3, 10), s(u"Ștampile: 3 din 10"));
    // Minutes are not padded to two digits: 5 reads 5 min, not 05 min.
    EXPECT_EQ(ro->durationHoursMinutes(7, 5), s(u"7 h 5 min"));
    EXPECT_EQ(ro->campaignDetailDeliveryStats(4, 1), s(u"Trimise: 4 · Eșuate: 1"));
    EXPECT_EQ(ro->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"Verificarea cardului a eșuat repetat (3 la rând) — se reconectează… (timeout)"));
    // The mode is needed in both sentences, so the one argument must appear twice.
    EXPECT_EQ(ro->disconnectStripeConfirmation(QStringLiteral("live")),
              s(u"Sigur doriți să deconectați contul Stripe în modul live? Nu veți mai putea accepta plăți în modul "
                u"live până nu îl reconectați."));
    EXPECT_EQ(ro->reportAiContentEmailBody(QStringLiteral("2.1.0"), QStringLiteral("12:00")),
              s(u"Descrieți ce nu a fost în regulă cu designul generat:\n\n\nVersiunea aplicației: 2.1.0\nOra: 12:00"));
    // An argument goes in unchanged, an empty one too.
    EXPECT_EQ(ro->errorWithDetail(QString()), s(u"Eroare: "));
    // Both keys get the same argument and must give the same text, so changing the wording of one
    // means changing the other.
    EXPECT_EQ(ro->nfcError(QStringLiteral("x")), ro->errorWithDetail(QStringLiteral("x")));
    EXPECT_EQ(
        ro->deleteCompanyConfirmation(QString()),
        s(u"Sigur doriți să ștergeți „”? Această acțiune este ireversibilă și va elimina toate datele asociate."));
    EXPECT_EQ(ro->checkOutConfirmationMessage(), s(u"Sigur doriți să faceți check-out?"));
}

TEST(RomanianCatalogue, ConsentLineReadsAsOneSentence)
{
    const auto ro = lookupAppLocalizations({"ro"});
    // Nothing is put between the parts, so the spaces, such as those around și, must come from the
    // texts themselves.
    const QString line =
        ro->byContinuingAgree() + ro->termsOfService() + ro->agreeAnd() + ro->privacyPolicy() + ro->agreeSuffix();
    EXPECT_EQ(line, s(u"Continuând, acceptați Condițiile de utilizare și Politica de confidențialitate"));
    // The button's label is read from the catalogue, so renaming the button without its mention in
    // the hint fails here. The rest of the hint is not compared.
    EXPECT_TRUE(ro->enrollConsentHint().contains(u'„' + ro->enrollFormButton() + u'”'));
}

// Shared terms, the comma-below letters and the two kinds of trailing dots.
TEST(RomanianCatalogue, TermsAndTypography)
{
    const auto ro = lookupAppLocalizations({"ro"});
    // One expected text with the results of the keys that must share it. The accessors run while
    // the table is built, so got holds finished texts.
    struct Row {
        const char16_t* text;
        std::vector<QString> got;
    };
    const std::vector<Row> rows{
        {u"Card", {ro->pass(), ro->enrollQrDesignPass()}},
        {u"Intrări", {ro->entryLogs(), ro->entries()}},
        {u"Reîncercați", {ro->retry(), ro->networkRetry()}},
        {u"Conectat", {ro->connected(), ro->networkConnected()}},
        {u"Număr de telefon", {ro->phoneNumber(), ro->scannerPhoneNumber()}},
        {u"Deconectare", {ro->logout(), ro->wizardAccountLogOut()}},
        {u"Se încarcă...", {ro->loading()}},
        {u"Se încarcă șablonul…", {ro->loadingTemplate()}},
        {u"• Rambursa suma, dacă plata s-a făcut cu cardul\n• Crea o factură de stornare\n• Fi ireversibilă",
         {ro->stornoWarning()}},
    };
    // A row carries no key name, so a failure has to be traced back by its expected text.
    for (const auto& row : rows)
        for (const auto& got : row.got)
            EXPECT_EQ(got, s(row.text));
    // No cedilla s or t anywhere in the catalogue.
    for (const auto& call : l10n::accessorCalls()) {
        // The letter ş with a cedilla (U+015F) and ș with a comma below (U+0219) are separate
        // characters that look almost the same, as are ţ and ț. contains is case-sensitive by
        // default, so capitals are tested as well.
        const QString text = call.call(*ro);
        EXPECT_FALSE(text.contains(u'ş') || text.contains(u'ţ') || text.contains(u'Ş') || text.contains(u'Ţ'))
            << call.key;
    }
}

} // namespace
} // namespace merovin
