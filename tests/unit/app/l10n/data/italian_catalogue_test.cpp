/*
 * Holds the Italian catalogue to its exact wording and compares a few of its keys with the labels
 * that Qt itself shows in Italian. The tests look up their own catalogue and call its accessors,
 * on chosen samples or, for the punctuation and register rules, over the whole of
 * l10n::accessorCalls(). The last test also changes state outside itself: it installs a translator
 * in the application, builds a button box under it and takes the translator out again. That order
 * matters, and the widgets need an existing QApplication.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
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

// Only 1 takes the one form; a multiple of a million is "many", which reads like other where a message gives it.
TEST(ItalianCatalogue, OnlyOneReadsInTheSingular)
{
    const auto it = lookupAppLocalizations({"it", "", "CH"});
    // The region CH must not lead to a separate name: a request for Swiss Italian is answered by
    // plain it. A mismatch ends the test before the table is compared.
    ASSERT_EQ(it->localeName(), "it");
    // Texts follow the order of the accessors listed first, column by column. daysLeft changes its
    // verb as well as its noun, "Manca 1 giorno" but "Mancano 2 giorni", so the whole sentence has
    // to be chosen by count. The row for -5 shows that a negative number takes the plural and
    // keeps its sign.
    test::expectPluralTable(
        {
            {"audienceRuleCount", [&](qint64 n) { return it->audienceRuleCount(n); }},
            {"campaignSummaryDaysBeforeExpiry", [&](qint64 n) { return it->campaignSummaryDaysBeforeExpiry(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return it->triggerDaysBefore(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return it->expiredDaysAgo(n); }},
            {"daysLeft", [&](qint64 n) { return it->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return it->terminalCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return it->stampRewardsToRedeem(n); }},
        },
        {
            {0,
             {u"0 regole sui destinatari", u"0 giorni prima della scadenza", u"0 giorni prima", u"Scaduto 0 giorni fa",
              u"Mancano 0 giorni", u"0 terminali", u"0 premi da riscattare"}},
            {1,
             {u"1 regola sui destinatari", u"1 giorno prima della scadenza", u"1 giorno prima", u"Scaduto 1 giorno fa",
              u"Manca 1 giorno", u"1 terminale", u"1 premio da riscattare"}},
            {2,
             {u"2 regole sui destinatari", u"2 giorni prima della scadenza", u"2 giorni prima", u"Scaduto 2 giorni fa",
              u"Mancano 2 giorni", u"2 terminali", u"2 premi da riscattare"}},
            {5,
             {u"5 regole sui destinatari", u"5 giorni prima della scadenza", u"5 giorni prima", u"Scaduto 5 giorni fa",
              u"Mancano 5 giorni", u"5 terminali", u"5 premi da riscattare"}},
            {21,
             {u"21 regole sui destinatari", u"21 giorni prima della scadenza", u"21 giorni prima",
              u"Scaduto 21 giorni fa", u"Mancano 21 giorni", u"21 terminali", u"21 premi da riscattare"}},
            {1000000,
             {u"1000000 regole sui destinatari", u"1000000 giorni prima della scadenza", u"1000000 giorni prima",
              u"Scaduto 1000000 giorni fa", u"Mancano 1000000 giorni", u"1000000 terminali",
              u"1000000 premi da riscattare"}},
            {-5,
             {u"-5 regole sui destinatari", u"-5 giorni prima della scadenza", u"-5 giorni prima",
              u"Scaduto -5 giorni fa", u"Mancano -5 giorni", u"-5 terminali", u"-5 premi da riscattare"}},
        });
    // Forms that write the digit 1 themselves, and the one zero form.
    EXPECT_EQ(it->reviewBackLinksCount(0), s(u"Nessun link aggiunto"));
    EXPECT_EQ(it->reviewBackLinksCount(1), s(u"1 link"));
    EXPECT_EQ(it->reviewBackLinksCount(12), s(u"12 link"));
    EXPECT_EQ(it->loyaltyAnalyticsVisitCount(1), s(u"1 visita"));
    EXPECT_EQ(it->loyaltyAnalyticsVisitCount(1000), s(u"1000 visite"));
    EXPECT_EQ(it->wizardAiPagesAvailable(1), s(u"1 Pagina disponibile"));
    EXPECT_EQ(it->wizardAiPagesAvailable(4), s(u"4 Pagine disponibili"));
    // Counted with the constant 3 whatever the argument.
    for (const qint64 n : {0, 1, 3, 50})
        EXPECT_EQ(it->testPhoneMaxNumbers(n), s(u"Massimo 3 numeri")) << n;
}

TEST(ItalianCatalogue, MessagesWithSeveralArgumentsCountByTheRightOne)
{
    const auto it = lookupAppLocalizations({"it"});
    EXPECT_EQ(it->audienceSummaryWithCount(s(u"Tutti i membri"), 1), s(u"Tutti i membri · ~1 persona"));
    EXPECT_EQ(it->audienceSummaryWithCount(s(u"Tutti i membri"), 40), s(u"Tutti i membri · ~40 persone"));
    // The count, not the name before it, picks the participle and the noun: 1 gives "trovata 1
    // immagine", 6 gives "trovate 6 immagini". A colon follows the name; an em dash there would
    // fail the sweep over all texts below.
    EXPECT_EQ(it->wizardAiFoundImages(QStringLiteral("Caffè Sole"), 1), s(u"Caffè Sole: trovata 1 immagine da usare."));
    EXPECT_EQ(it->wizardAiFoundImages(QStringLiteral("Caffè Sole"), 6), s(u"Caffè Sole: trovate 6 immagini da usare."));
    EXPECT_EQ(it->audienceClauseDaysAgo(s(u"Ultima scansione"), QVariant(s(u"prima")), 1),
              s(u"Ultima scansione prima 1 giorno fa"));
    EXPECT_EQ(it->audienceClauseDaysFromNow(s(u"Data di scadenza"), QVariant(s(u"dopo")), 7),
              s(u"Data di scadenza dopo 7 giorni da oggi"));
    // Each number is counted by its own accessor. This pair crosses the forms, one entry in many
    // days and then many entries in one week, so a noun that followed the wrong number would show.
    EXPECT_EQ(it->visitsIn(1, it->visitsPeriodDays(30)), s(u"1 ingresso in 30 giorni"));
    EXPECT_EQ(it->visitsIn(4, it->visitsPeriodWeeks(1)), s(u"4 ingressi in 1 settimana"));
    EXPECT_EQ(it->stampProgress(1, 1), s(u"1 di 1 timbro"));
    EXPECT_EQ(it->loadMoreSessions(20, 45), s(u"Carica altri turni (20 di 45)"));
    EXPECT_EQ(it->loyaltyAnalyticsSlot(s(u"lun"), 9, 12), s(u"lun ore 9–12"));
    EXPECT_EQ(it->durationHoursMinutes(2, 5), s(u"2 h 5 min"));
    EXPECT_EQ(it->scanValidationFailedRepeatedly(4, QStringLiteral("timeout")),
              s(u"Verifica del pass non riuscita 4 volte di seguito: riconnessione in corso… (timeout)"));
    EXPECT_EQ(it->disconnectStripeConfirmation(QStringLiteral("Live")),
              s(u"Vuoi davvero scollegare il tuo account Stripe in modalità Live? Non potrai più accettare pagamenti "
                u"in modalità Live finché non lo ricollegherai."));
    EXPECT_EQ(it->deleteCompanyConfirmation(QStringLiteral("Acme")),
              s(u"Vuoi davvero eliminare \"Acme\"? L'azione è irreversibile e rimuoverà tutti i dati associati."));
    EXPECT_EQ(it->deleteLocationConfirmation(QStringLiteral("Centro")),
              s(u"Vuoi davvero eliminare 'Centro'? L'azione è irreversibile."));
    EXPECT_EQ(it->reportAiContentEmailBody(QStringLiteral("1.4.0"), QStringLiteral("10:05")),
              s(u"Descrivi cosa non andava nel design generato:\n\n\nVersione dell'app: 1.4.0\nOra: 10:05"));
    // Arguments go in unchanged, blanks included; the ignored argument changes nothing.
    EXPECT_EQ(it->fieldIsRequired(QString()), s(u" è obbligatorio"));
    EXPECT_EQ(it->expiresOn(QString()), s(u"Scade il "));
    EXPECT_EQ(it->errorLoadingItemData(QStringLiteral("anything")), s(u"Errore di caricamento dei dati del membro"));
    EXPECT_EQ(it->requestFailedWithDetail(-5, QStringLiteral("x")), s(u"Richiesta non riuscita (-5): x"));
    // Keys that answer alike.
    EXPECT_EQ(it->campaignDetailDeliveryStats(5, 1), s(u"5 inviate · 1 non riuscite"));
    // The line above fixes the wording and this one ties a second key to it, so a rewording has to
    // reach both. In that wording "non riuscite" stays plural even for 1.
    EXPECT_EQ(it->campaignDetailDeliveryStats(5, 1), it->campaignDialogDeliveryStats(5, 1));
    EXPECT_EQ(it->errorWithDetail(QStringLiteral("x")), it->nfcError(QStringLiteral("x")));
    EXPECT_EQ(it->expiresOn(QStringLiteral("1 maggio")), it->passFormExpiresOn(QStringLiteral("1 maggio")));
    EXPECT_EQ(it->editMemberFieldRequired(QStringLiteral("Nome")), it->fieldIsRequired(QStringLiteral("Nome")));
    // One letter separates the command "Attiva" from the state "Attivo"; the two keys are not
    // interchangeable.
    EXPECT_EQ(it->activateAction(), s(u"Attiva"));
    EXPECT_EQ(it->active(), s(u"Attivo"));
    EXPECT_EQ(it->passRenewed(), s(u"Pass rinnovato"));
    EXPECT_EQ(it->location(), s(u"Sede"));
}

// Plain apostrophes, no em dash and no invisible character; the user is addressed with tu, never with Lei; the
// English words template and check-in never appear.
TEST(ItalianCatalogue, PunctuationAndRegisterHoldInEveryText)
{
    const auto it = lookupAppLocalizations({"it"});
    // Capitals matter here: "Sua" is caught and "sua" is not, so a sentence that begins with an
    // ordinary "Sua" would fail too. The word boundaries leave longer words such as "Suono" alone.
    const QRegularExpression formal(QStringLiteral("\\b(Lei|Suo|Sua|Suoi|La preghiamo)\\b"));
    const QRegularExpression englishTerms(QStringLiteral("\\b(template|check-in|check-out)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{202F}\\x{2060}\\x{FEFF}]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*it);
        const std::string where = std::string(call.key) + ": " + text.toStdString();
        EXPECT_FALSE(text.contains(u'\u2014') || text.contains(u'\u2019') || text.contains(invisible)) << where;
        EXPECT_FALSE(text.contains(formal)) << where;
        EXPECT_FALSE(text.contains(englishTerms)) << where;
    }
    // Three stops and the one-character ellipsis both occur in Italian and the loop accepts
    // either, so these samples fix which text has which.
    EXPECT_EQ(it->loading(), s(u"Caricamento..."));
    EXPECT_EQ(it->loadingTemplates(), s(u"Caricamento modelli..."));
    EXPECT_EQ(it->wizardCreating(), s(u"Creazione del modello…"));
    EXPECT_EQ(it->wizardTiersRewardHint(), s(u"20% di sconto sul totale"));
    EXPECT_EQ(it->startupDisabledInWindows(),
              s(u"Windows ha disattivato l'avvio di Merovin all'accesso. Riattivalo in Impostazioni › App › Avvio."));
    for (const QString& list : {it->stornoWarning(), it->networkImportanceInfo()}) {
        // Each text must be a list of at least three lines, with a bullet and a blank at the start
        // of each line. split keeps empty parts, so a trailing newline would leave an empty last
        // line and fail.
        EXPECT_GE(list.split(u'\n').size(), 3);
        for (const auto& line : list.split(u'\n'))
            EXPECT_TRUE(line.startsWith(s(u"\u2022 "))) << line.toStdString();
    }
}

TEST(ItalianCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto it = lookupAppLocalizations({"it"});
    // Order does not matter in this set. Both Stripe modes are listed, as the Italian text for
    // either mode equals the English; another key whose text is changed to match the English has
    // to be added.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "editMemberFieldEmail", "email", "english",
        "enrollQrDesignPass", "enrollUrlHint", "generateReport", "linkLabelInfo", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "ok", "pass", "password", "planDurationLabel", "repeatTapWindowSeconds",
        "roleEditor", "slovenian", "smsChannel", "storno", "stripeConnect", "stripeDashboard", "stripeLiveMode",
        "stripeTestMode", "terminalOffline", "terminalOnline", "triggerWeekdayInitialSat", "viber",
        "welcomePassEventTitle", "welcomePassLoyaltyTitle", "whatsapp", "wizardAccountButtonSemantics",
        "wizardAiDesignLabel", "wizardAiPoster", "wizardAiWalletLabel", "wizardBannerLabel", "wizardEnrollPresetBrand",
        "wizardLogoLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of the keys above
        "account", "editMemberEmailLabel", "emailFieldLabel", "enrollLinkHint", "enrollProgramUrlHint", "linkTypeEmail",
        "passOptionLabel"};
    test::expectOnlyListedKeysReadAsInEnglish(*it, asEnglish);
    // The consent line joins five keys into one sentence: the article of the last name is elided, and the
    // suffix is empty.
    EXPECT_EQ(it->byContinuingAgree() + it->termsOfService() + it->agreeAnd() + it->privacyPolicy() + it->agreeSuffix(),
              s(u"Continuando accetti i Termini di servizio e l'Informativa sulla privacy"));
}

// The save and cancel keys, and the date-range labels, answer the toolkit's own Italian labels.
TEST(ItalianCatalogue, ButtonKeysMatchTheToolkitLabels)
{
    auto translator = KitLocalizationsFallback::load({"it"});
    // The check comes before the pointer is used. If the translation is missing, the test returns
    // here, before anything has been installed in the application.
    ASSERT_NE(translator, nullptr) << "qtbase_it.qm is missing: run scripts/setup";
    // Installed before the button box is built, because the standard buttons take their labels
    // from the translators present when they are created. The application gets a bare pointer and
    // no ownership, so the local variable must stay alive while it is installed.
    QCoreApplication::installTranslator(translator.get());
    const auto it = lookupAppLocalizations({"it"});
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    // button() gives null for a standard button that was not requested, so a button compared here
    // must also be among the flags above. EXPECT lets the test go on after a mismatch and reach
    // the removal at the end.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), it->editMemberSave());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), it->editMemberCancel());
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), it->ok());
    EXPECT_EQ(it->cancel(), it->designerCancel());
    EXPECT_EQ(it->startDate(), it->startDateLabel());
    // Translators act on the whole application, so this one is taken out lest later tests in the
    // same process see Italian labels.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
