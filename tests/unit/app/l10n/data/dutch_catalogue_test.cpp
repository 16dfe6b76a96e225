/*
 * Holds the Dutch message catalogue to literal texts, so that a changed word, plural form or
 * argument position shows up as a failed comparison. Each test asks lookupAppLocalizations for its
 * own catalogue and calls accessors on it: first across a table of counts, then with several
 * arguments, then with empty or unshown ones. The last test also installs the toolkit's Dutch
 * translator in the application. It has to do so before it asks for toolkit labels, and takes the
 * translator out again at the end because that state outlives the test body.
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

// One for 1 only, other for 0 and every other whole count; a zero form wins at 0 where a message has one.
TEST(DutchCatalogue, PluralFormsFollowTheCount)
{
    // A locale with a region has to lead to the plain "nl" catalogue; the tests below ask by
    // language alone.
    const auto nl = lookupAppLocalizations({"nl", {}, "NL"});
    // Stops here on a wrong catalogue, since the comparisons below would then fail one by one
    // without naming the cause.
    ASSERT_EQ(nl->localeName(), "nl");
    // Texts in a row stand in the order of the accessors above, so a new accessor needs a text at
    // the same position in each row. The row for 21 shows that the last digit does not matter: it
    // reads "21 dagen", not "21 dag". At 0 the links message has wording of its own, while the
    // other five print the digit with the plural.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return nl->triggerDaysBefore(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return nl->reviewBackLinksCount(n); }},
            {"daysLeft", [&](qint64 n) { return nl->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return nl->expiredDaysAgo(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return nl->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return nl->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"0 dagen van tevoren", u"Geen links toegevoegd", u"Nog 0 dagen", u"0 dagen geleden verlopen",
              u"0 bezoeken", u"0 pagina's beschikbaar"}},
            {1,
             {u"1 dag van tevoren", u"1 link", u"Nog 1 dag", u"1 dag geleden verlopen", u"1 bezoek",
              u"1 pagina beschikbaar"}},
            {2,
             {u"2 dagen van tevoren", u"2 links", u"Nog 2 dagen", u"2 dagen geleden verlopen", u"2 bezoeken",
              u"2 pagina's beschikbaar"}},
            {5,
             {u"5 dagen van tevoren", u"5 links", u"Nog 5 dagen", u"5 dagen geleden verlopen", u"5 bezoeken",
              u"5 pagina's beschikbaar"}},
            {21,
             {u"21 dagen van tevoren", u"21 links", u"Nog 21 dagen", u"21 dagen geleden verlopen", u"21 bezoeken",
              u"21 pagina's beschikbaar"}},
        });
    EXPECT_EQ(nl->testPhoneMaxNumbers(3), s(u"Maximaal 3 nummers"));
    EXPECT_EQ(nl->testPhoneMaxNumbers(1), s(u"Maximaal 1 nummer"));
    // 101 ends in 1 like the first count but still takes "beloningen"; the singular belongs to the
    // value 1, not to the digit.
    EXPECT_EQ(nl->stampRewardsToRedeem(1), s(u"1 beloning om in te wisselen"));
    EXPECT_EQ(nl->stampRewardsToRedeem(101), s(u"101 beloningen om in te wisselen"));
    // Counted days and rights take the singular for one.
    EXPECT_EQ(nl->certificateExpiresInDays(1), s(u"Certificaat verloopt over 1 dag"));
    EXPECT_EQ(nl->permissionsCount(1), s(u"1 recht"));
}

// Where two arguments share a type, a swap would still compile. The calls therefore pass values
// that differ, so that a swap changes the text: wizardStepOf(2, 5) would turn into "Stap 5 van 2".
TEST(DutchCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto nl = lookupAppLocalizations({"nl"});
    const QString field = s(u"Laatste scan");
    const QString op = s(u"voor");
    // The count comes last and picks the noun by itself: 1 gives "dag", 22 in the next call gives
    // "dagen". The field and operator texts go in as the caller wrote them.
    EXPECT_EQ(nl->audienceClauseDaysAgo(field, op, 1), s(u"Laatste scan voor 1 dag geleden"));
    EXPECT_EQ(nl->audienceClauseDaysFromNow(field, op, 22), s(u"Laatste scan voor 22 dagen vanaf nu"));
    EXPECT_EQ(nl->audienceSummaryWithCount(s(u"Alle leden"), 1), s(u"Alle leden · ~1 persoon"));
    EXPECT_EQ(nl->wizardAiFoundImages(QStringLiteral("Café Roma"), 3),
              s(u"Café Roma: 3 afbeeldingen gevonden om mee te werken."));
    // The inner call supplies the period text. Each number governs its own noun, so one visit
    // stays "bezoek" beside the plural "30 dagen".
    EXPECT_EQ(nl->visitsIn(1, nl->visitsPeriodDays(30)), s(u"1 bezoek in 30 dagen"));
    EXPECT_EQ(nl->wizardStepOf(2, 5), s(u"Stap 2 van 5"));
    EXPECT_EQ(nl->requestFailedWithDetail(503, QStringLiteral("timeout")), s(u"Verzoek mislukt (503): timeout"));
    // The first argument is the mode already linked, the second the one still to be authorised.
    // Swapped, the message would tell the user the opposite.
    EXPECT_EQ(nl->connectStripeOtherModeMessage(QStringLiteral("live"), QStringLiteral("test")),
              s(u"Stripe is voor dit bedrijf al gekoppeld in live-modus. De live- en testmodus zijn aparte "
                u"autorisaties bij Stripe: je moet opnieuw inloggen bij Stripe om de test-modus te autoriseren."));
    // One argument, but the text names the mode twice; both places have to read "test-modus" here.
    EXPECT_EQ(nl->disconnectStripeConfirmation(QStringLiteral("test")),
              s(u"Weet je zeker dat je je Stripe-account in test-modus wilt ontkoppelen? Je kunt dan geen "
                u"betalingen meer ontvangen in test-modus totdat je opnieuw koppelt."));
    // Version first, then time. The three line breaks leave two empty lines between the request
    // and the details.
    EXPECT_EQ(nl->reportAiContentEmailBody(QVariant(QStringLiteral("2.1")), QStringLiteral("10:00")),
              s(u"Beschrijf wat er mis was met het gegenereerde ontwerp:\n\n\nAppversie: 2.1\nTijd: 10:00"));
    EXPECT_EQ(nl->deleteCompanyConfirmation(QStringLiteral("Acme")),
              s(u"Weet je zeker dat je \"Acme\" wilt verwijderen? Dit kan niet ongedaan worden gemaakt en alle "
                u"bijbehorende gegevens worden verwijderd."));
}

// Arguments go in unchanged, units stand apart from the number, and one text serves several keys.
TEST(DutchCatalogue, EdgeCasesOfTheTexts)
{
    const auto nl = lookupAppLocalizations({"nl"});
    // With an empty name the text starts with the blank that otherwise follows the name; nothing
    // is trimmed or put in its place.
    EXPECT_EQ(nl->deleteMemberConfirm(QString()), s(u" verwijderen? Dit kan niet ongedaan worden gemaakt."));
    // The same holds at the end of a text: an empty detail leaves the blank after the colon.
    EXPECT_EQ(nl->errorWithDetail(QVariant(QString())), s(u"Fout: "));
    // Dutch keeps "uur" in the singular after a number, so 2 does not give "uren".
    EXPECT_EQ(nl->networkTimeAgoHours(2), s(u"2 uur geleden"));
    EXPECT_EQ(nl->networkTimeAgoSeconds(5), s(u"5 s geleden"));
    // The argument is accepted but does not appear in the text.
    EXPECT_EQ(nl->errorLoadingItemData(QStringLiteral("Gold")), s(u"Fout bij laden van ledengegevens"));
    EXPECT_EQ(nl->checkOutConfirmationMessage(), s(u"Weet je zeker dat je wilt uitchecken?"));
    EXPECT_EQ(nl->business(), nl->company());
    EXPECT_EQ(nl->payment(), s(u"Betalingen"));
    // Compared with payment(), which the line above ties to "Betalingen", so this key is held to
    // that word too.
    EXPECT_EQ(nl->stripeCharges(), nl->payment());
    EXPECT_EQ(nl->passUnfrozenSuccess(), s(u"Pas hervat"));
    EXPECT_EQ(nl->networkRetry(), s(u"Opnieuw proberen"));
    EXPECT_EQ(nl->wizardTryAgain(), nl->retry());
    EXPECT_EQ(nl->wizardAccountLogOut(), s(u"Uitloggen"));
    EXPECT_EQ(nl->enrollQrDesignPass(), s(u"Pas"));
    // Three full stops here, but the single character U+2026 in the update text below. They look
    // alike on screen and compare as different, so neither can be normalised without changing its
    // expectation.
    EXPECT_EQ(nl->uploading(), s(u"Uploaden..."));
    EXPECT_EQ(nl->updateChecking(), s(u"Zoeken naar updates\u2026"));
    // Dinsdag and donderdag share an initial, as do zaterdag and zondag below. An initial
    // therefore cannot serve to tell which day is meant.
    EXPECT_EQ(nl->triggerWeekdayInitialTue(), nl->triggerWeekdayInitialThu());
    EXPECT_EQ(nl->triggerWeekdayInitialSat(), s(u"Z"));
    EXPECT_EQ(nl->triggerWeekdayInitialSun(), s(u"Z"));
    // The line break between the two texts is added here, so a text that brought its own at the
    // joint would produce an empty line and fail.
    EXPECT_EQ(nl->stornoConfirmMessage() + QStringLiteral("\n") + nl->stornoWarning(),
              s(u"Weet je zeker dat je deze factuur wilt crediteren? Hierdoor:\n"
                u"• Wordt het bedrag terugbetaald als er met een kaart is betaald\n"
                u"• Wordt er een creditnota aangemaakt\n"
                u"• Dit kan niet ongedaan worden gemaakt"));
    // The five pieces are joined with nothing between them, so the blanks around the link texts
    // must be part of the pieces. Trimming them would run words together, as in
    // "degebruiksvoorwaarden".
    const QString consent =
        nl->byContinuingAgree() + nl->termsOfService() + nl->agreeAnd() + nl->privacyPolicy() + nl->agreeSuffix();
    EXPECT_EQ(consent, s(u"Door verder te gaan, ga je akkoord met de gebruiksvoorwaarden en privacyverklaring"));
}

// The save, cancel and close keys answer the toolkit's own Dutch labels.
TEST(DutchCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    // The result can be null when the translation file is not found, hence the check before the
    // pointer is handed on.
    auto translator = KitLocalizationsFallback::load({"nl"});
    ASSERT_NE(translator, nullptr) << "qtbase_nl.qm is missing: run scripts/setup";
    // Must come before the translate calls below, which look up installed translators.
    QCoreApplication::installTranslator(translator.get());
    const auto nl = lookupAppLocalizations({"nl"});
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    // translate returns the source text when it finds no translation. An English "Cancel" would
    // mean the Dutch file was not consulted, and the comparisons below would then say nothing
    // about Dutch.
    ASSERT_NE(cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(nl->editMemberCancel(), cancel);
    EXPECT_EQ(nl->cancel(), cancel);
    EXPECT_EQ(nl->editMemberSave(), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(nl->networkClose(), QCoreApplication::translate("QPlatformTheme", "Close"));
    EXPECT_EQ(nl->close(), nl->networkClose());
    // The installed translator belongs to the whole application, so it is withdrawn before later
    // tests in the same process run.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
