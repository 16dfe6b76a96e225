/*
 * Checks the German catalogue that lookupAppLocalizations({"de"}) returns, first through single
 * accessors called with chosen arguments and compared with whole sentences. The register and
 * punctuation tests instead walk l10n::accessorCalls(), render each entry and judge its text by
 * its key. Exceptions to a rule sit in sets of keys inside the test, so a reworded text may have
 * to enter or leave such a set. Each test looks up its own catalogue object. Global state is
 * touched only by the toolkit test, which installs a translator on the application and has to
 * remove it again.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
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

TEST(GermanCatalogue, OneFormOnlyForACountOfOne)
{
    const auto de = lookupAppLocalizations({"de"});
    // A fatal check: if the lookup hands back another catalogue, the test stops here instead of
    // reporting each German sentence below as a mismatch.
    ASSERT_EQ(de->localeName(), "de");
    // The first list names the accessors and each row pairs a count with one expected text per
    // accessor, in the same order. The counts sit where a wrong rule would show: 21 and 101 end in
    // 1 but still take "Tage", -1 is not treated as 1, and 1000000 is written without group
    // separators.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return de->daysLeft(n); }},
        },
        {
            {0, {u"0 Tage übrig"}},
            {1, {u"1 Tag übrig"}},
            {2, {u"2 Tage übrig"}},
            {21, {u"21 Tage übrig"}},
            {101, {u"101 Tage übrig"}},
            {-1, {u"-1 Tage übrig"}},
            {1000000, {u"1000000 Tage übrig"}},
        });
    // A zero form wins although German has no zero category; the one form writes the digit itself.
    EXPECT_EQ(de->reviewBackLinksCount(0), s(u"Keine Links hinzugefügt"));
    EXPECT_EQ(de->reviewBackLinksCount(1), s(u"1 Link"));
    EXPECT_EQ(de->reviewBackLinksCount(2), s(u"2 Links"));
    // No zero form here, so 0 falls through to the plural and prints its digit, unlike the links
    // message above.
    EXPECT_EQ(de->loyaltyAnalyticsVisitCount(0), s(u"0 Besuche"));
    EXPECT_EQ(de->loyaltyAnalyticsVisitCount(1), s(u"1 Besuch"));
    EXPECT_EQ(de->terminalCount(1), s(u"1 Terminal"));
    EXPECT_EQ(de->terminalCount(11), s(u"11 Terminals"));
    // Every caller passes 3, so the count is fixed.
    for (qint64 count : {1, 3, 7})
        EXPECT_EQ(de->testPhoneMaxNumbers(count), s(u"Bis zu 3 Nummern")) << count;
}

// German prepositions such as "vor", "in" and "seit" put the counted noun in the dative, which
// shows only in the plural: "5 Tage übrig" but "Vor 5 Tagen". A message with a preposition
// therefore can't borrow the plural text of one without. For a count of 1 both cases read "Tag".
TEST(GermanCatalogue, DayWordFollowsItsPreposition)
{
    const auto de = lookupAppLocalizations({"de"});
    // The field and the operator reach the clause as finished German texts; the message itself
    // adds only "vor", the count and the day word. For 5 that gives "Letzter Scan früher als"
    // followed by "vor 5 Tagen".
    const QString field = s(u"Letzter Scan");
    const QString op = s(u"früher als");
    EXPECT_EQ(de->expiredDaysAgo(5), s(u"Vor 5 Tagen abgelaufen"));
    EXPECT_EQ(de->audienceClauseDaysAgo(field, op, 5), s(u"Letzter Scan früher als vor 5 Tagen"));
    EXPECT_EQ(de->daysLeft(5), s(u"5 Tage übrig"));
    EXPECT_EQ(de->triggerDaysBefore(5), s(u"5 Tage vorher"));
    EXPECT_EQ(de->expiredDaysAgo(1), s(u"Vor 1 Tag abgelaufen"));
    EXPECT_EQ(de->audienceClauseDaysAgo(field, op, 1), s(u"Letzter Scan früher als vor 1 Tag"));
    EXPECT_EQ(de->triggerDaysBefore(1), s(u"1 Tag vorher"));
    // Counted days take the singular for one; the at-risk threshold reads "1+" with the plural.
    EXPECT_EQ(de->passFrozenForDays(1), s(u"Pass für 1 Tag eingefroren"));
    // The range label stands alone, without a preposition, so it takes the plain singular here.
    EXPECT_EQ(de->loyaltyAnalyticsRangeDays(1), s(u"1 Tag"));
    EXPECT_EQ(de->certificateExpiresInDays(1), s(u"Zertifikat läuft in 1 Tag ab"));
    EXPECT_EQ(de->loyaltyAnalyticsAtRiskAfter(1), s(u"Seit 1+ Tagen kein Besuch"));
}

TEST(GermanCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto de = lookupAppLocalizations({"de"});
    // The count selects "Person" or "Personen" while the audience text passes through unchanged,
    // with the tilde directly before the number.
    EXPECT_EQ(de->audienceSummaryWithCount(s(u"Alle Mitglieder"), 1), s(u"Alle Mitglieder · ~1 Person"));
    EXPECT_EQ(de->audienceSummaryWithCount(s(u"Alle Mitglieder"), 40), s(u"Alle Mitglieder · ~40 Personen"));
    // The plural choice reaches beyond the noun: "1 Bild" is followed by "mit dem" and "5 Bilder"
    // by "mit denen". Both forms thus have to span the relative clause, not just the counted word.
    EXPECT_EQ(de->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 1),
              s(u"Cafe Roma — 1 Bild gefunden, mit dem wir arbeiten können."));
    EXPECT_EQ(de->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 5),
              s(u"Cafe Roma — 5 Bilder gefunden, mit denen wir arbeiten können."));
    // The period is rendered first and handed in as an argument. It has to arrive in the dative,
    // "30 Tagen", because the outer message puts "in" before it; the visit count picks its own
    // form independently.
    EXPECT_EQ(de->visitsIn(1, de->visitsPeriodDays(30)), s(u"1 Besuch in 30 Tagen"));
    EXPECT_EQ(de->audienceClauseDaysFromNow(s(u"Ablaufdatum"), QVariant(s(u"spätestens")), 2),
              s(u"Ablaufdatum spätestens in 2 Tagen"));
    // Two numbers of the same type can be swapped without any compile error, so the values differ:
    // a swap would read "20 von 12 Stempeln".
    EXPECT_EQ(de->stampProgress(12, 20), s(u"12 von 20 Stempeln"));
    EXPECT_EQ(de->loyaltyAnalyticsSlot(s(u"Mo"), 9, 12), s(u"Mo 9–12 Uhr"));
    // The full stop after 15 marks the German ordinal and belongs to the message, not to the
    // argument.
    EXPECT_EQ(de->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"Monatlich am 15. um 09:00"));
    // Sets off the second half with a spaced en dash. An em dash here would fail the punctuation
    // test below, which admits that character only for its listed keys.
    EXPECT_EQ(de->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"Passprüfung 3-mal in Folge fehlgeschlagen – Verbindung wird wiederhergestellt… (timeout)"));
    // Straight quotes for the company, the German pair for a location.
    EXPECT_TRUE(de->deleteCompanyConfirmation(QStringLiteral("Acme")).startsWith(s(u"Möchten Sie \"Acme\" wirklich")));
    // Only the beginning is compared, so the rest of the question can be reworded without touching
    // this check. The key is also listed in lowHigh below, which expects the low opening quote in
    // it.
    EXPECT_TRUE(de->deleteLocationConfirmation(QStringLiteral("Mitte")).startsWith(s(u"Möchten Sie „Mitte“ wirklich")));
    // The argument is not shown.
    EXPECT_EQ(de->errorLoadingItemData(QStringLiteral("anything")), s(u"Fehler beim Laden der Mitgliedsdaten"));
}

TEST(GermanCatalogue, ConsentLineEndsWithTheVerbParticle)
{
    // "Zustimmen" is a separable verb: "stimmen" stands in the lead-in and "zu" has to close the
    // sentence, after both link texts. That is why the line has a fifth piece.
    const auto de = lookupAppLocalizations({"de"});
    // The leading space is part of the text. The pieces are joined without separators, so dropping
    // it would glue "zu" to the preceding word.
    EXPECT_EQ(de->agreeSuffix(), s(u" zu"));
    EXPECT_EQ(de->agreeAnd(), s(u" und "));
    // The order of the five pieces is fixed: lead-in, terms, conjunction, privacy policy, suffix.
    // Nothing is inserted between them, so the spaces in the expected line all come from the texts
    // themselves.
    const QString line =
        de->byContinuingAgree() + de->termsOfService() + de->agreeAnd() + de->privacyPolicy() + de->agreeSuffix();
    EXPECT_EQ(line, s(u"Indem Sie fortfahren, stimmen Sie den Nutzungsbedingungen und Datenschutzbestimmungen zu"));
    // These catalogues finish the sentence with the privacy policy, so appending their suffix
    // changes nothing and the same five-piece join works for them.
    for (const char* name : {"en", "fr", "ca"})
        EXPECT_TRUE(lookupAppLocalizations({name})->agreeSuffix().isEmpty()) << name;
}

// The informal keys speak with du and nothing else does; no text mixes the two.
TEST(GermanCatalogue, InformalRegisterOnlyInItsKeys)
{
    const auto de = lookupAppLocalizations({"de"});
    // Keys whose texts address the reader as "du". The loop below checks both sides: a listed text
    // that switches to "Sie" has to leave the set, and an unlisted one that gains a "du" pronoun
    // has to join it.
    const std::set<std::string> informal{"activeTemplatesOtherTypeHint",
                                         "aiErrorBadShape",
                                         "aiErrorNoWebsite",
                                         "aiErrorRequestFailed",
                                         "aiErrorSignedOut",
                                         "authEmailNotVerified",
                                         "authLinkSendFailed",
                                         "authNetworkError",
                                         "authTooManyAttempts",
                                         "checkYourEmail",
                                         "chooseDefaultTemplateBody",
                                         "chooseDefaultTemplateBodyShort",
                                         "chooseDefaultTemplateTitle",
                                         "couldNotOpenBrowser",
                                         "effectiveUserIdMissing",
                                         "employeesLoadTimedOut",
                                         "enterDescriptionInEnglish",
                                         "enterPlanNameInEnglish",
                                         "errorLoadingUserData",
                                         "finishSignInInBrowser",
                                         "googleUnavailableUseEmail",
                                         "invalidatePassMessage",
                                         "memberAddedPassFailed",
                                         "needTemplateToContinue",
                                         "needTemplateToContinueShort",
                                         "noStripeAccountsConnected",
                                         "noTemplatesMatch",
                                         "onboardingSaveTimedOut",
                                         "orOpenLinkOnThisDevice",
                                         "pleaseSelectCertificateFile",
                                         "readerRemoveOnSaveBody",
                                         "reportAiContentEmailBody",
                                         "restartTheApp",
                                         "signInCodeSentTo",
                                         "signInLinkExpired",
                                         "signInToYourAccount",
                                         "signingYouIn",
                                         "somethingWentWrong",
                                         "stripeForceRecreateHint",
                                         "stripeSyncAccountsHintAdd",
                                         "stripeSyncAccountsHintEdit",
                                         "terminalIdentityLocked",
                                         "terminalKindVtapHint",
                                         "terminalRegistryEmptyBody",
                                         "tryWiderTimeRange",
                                         "vatRangeError",
                                         "waitForTemplateToLoad",
                                         "wizardSignUpLiveTitle",
                                         "youCanCloseThisWindow"};
    // Makes \w and \b treat umlauts as letters. Without it there would be no word boundary between
    // a space and the "ö" of "öffne", and that imperative would never match.
    const auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    // The word boundaries keep "du" inside a word such as "Produkt" from counting, while "dein\w*"
    // also takes in inflected forms like "deine" and "deinen".
    const QRegularExpression du(QStringLiteral("\\b([Dd]u|[Dd]ein\\w*|dich|dir)\\b"), unicode);
    // Some informal texts carry no pronoun and show their register only in the verb. Matching is
    // case-sensitive, so forms that occur in mid-sentence are listed in lower case too. A new text
    // with another imperative and no pronoun needs its verb added here.
    const QRegularExpression duImperative(
        QStringLiteral("\\b(Gib|Prüfe|Wähle|Melde|Schließe|Fahre|Fordere|Entferne|Registriere|Warte|Verbinde|"
                       "Beschreibe|Erstelle|Nutze|Versuche|öffne|starte|versuche|warte)\\b"),
        unicode);
    // Capitals alone mark the polite form, so lower-case "sie" and "ihr" pass. A listed text that
    // opens a sentence with "Sie" in the sense of "they" would match as well and has to be worded
    // differently.
    const QRegularExpression formal(QStringLiteral("\\b(Sie|Ihr\\w*|Ihnen)\\b"), unicode);
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*de);
        // Listed texts need an informal marker and must have no polite one. The others only have
        // to be free of "du" pronouns; they need not contain "Sie", since plain labels address
        // nobody.
        if (informal.count(call.key)) {
            EXPECT_TRUE(text.contains(du) || text.contains(duImperative)) << call.key;
            EXPECT_FALSE(text.contains(formal)) << call.key;
        } else {
            EXPECT_FALSE(text.contains(du)) << call.key;
        }
    }
    EXPECT_EQ(de->activateConfirm(), s(u"Möchten Sie diesen Pass wirklich aktivieren?"));
}

// The tray is the "Infobereich"; the taskbar is another place.
TEST(GermanCatalogue, TrayTextsNameTheNotificationArea)
{
    const auto de = lookupAppLocalizations({"de"});
    for (const QString& text : {de->appMinimizedMessage(), de->runInBackgroundWhenClosedDescription(),
                                de->startOnSystemStartupDescription()}) {
        // The loop has texts but no keys, so the text itself is printed to identify the failing
        // message.
        EXPECT_TRUE(text.contains(QStringLiteral("Infobereich"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Taskleiste"))) << text.toStdString();
    }
}

TEST(GermanCatalogue, PunctuationFollowsGermanUsage)
{
    const auto de = lookupAppLocalizations({"de"});
    const auto en = lookupAppLocalizations({"en"});
    // Exact lists, not mere permissions: the loop compares "contains the character" with "is
    // listed", so a listed text that loses its em dash or low quote fails just like an unlisted
    // one that gains it.
    const std::set<std::string> emDash{"campaignsEmptyBody", "wizardAiFoundImages"};
    const std::set<std::string> lowHigh{"deleteLocationConfirmation", "deleteMembershipPlanConfirmation",
                                        "enrollConsentHint", "infoBodyPassAccess", "infoBodyWhoCanHold"};
    const QRegularExpression spaceBefore(QStringLiteral(" [:;?!]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*de);
        // The same call object renders both languages, so the two texts come from the same
        // accessor and can be compared mark by mark.
        const QString english = call.call(*en);
        EXPECT_FALSE(text.contains(u'\'') || text.contains(u'\u2019')) << call.key;
        EXPECT_EQ(text.contains(u'\u2014'), emDash.count(call.key) == 1) << call.key;
        EXPECT_EQ(text.contains(u'\u201E'), lowHigh.count(call.key) == 1) << call.key;
        // The single ellipsis character and three full stops are compared separately. Changing one
        // into the other in German alone therefore fails, even though the two look nearly the
        // same.
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), english.contains(QStringLiteral("..."))) << call.key;
        EXPECT_FALSE(text.contains(spaceBefore)) << call.key;
    }
    EXPECT_TRUE(de->noStripeAccountsConnected().contains(s(u"Einstellungen → Unternehmen")));
    EXPECT_TRUE(de->readerPassTypePriorityHint().contains(s(u"Kestrune-Slot-Limit")));
}

TEST(GermanCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto de = lookupAppLocalizations({"de"});
    // Loanwords, names and bare formats that are the same in both languages. Of the weekday
    // initials only Monday, Friday, Saturday and Sunday appear, because German has M, D, M, D, F,
    // S, S where English has M, T, W, T, F, S, S.
    const std::set<std::string> asEnglish{
        "aiInstagram", "appVersion", "audienceFieldPlan", "audienceFieldWallet", "barcodeAztec", "barcodeCode128",
        "barcodePdf417", "cameraHd", "cameraLive", "contentDeepLinkHint", "croatian", "dateRange", "designerStepLinks",
        "digital", "editMemberFieldName", "english", "enrollUrlHint", "linkLabelInfo", "linkLabelWebsite",
        "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "mobileApp", "nfc", "oibOptional", "ok", "pass",
        "planDurationLabel", "repeatTapWindowSeconds", "roleAdmin", "scan", "slovenian", "smsChannel", "status",
        "storno", "stripeConnect", "stripeDashboard", "stripeLiveMode", "stripeTestMode", "systemLanguage",
        "terminalOffline", "terminalOnline", "terminalsTitle", "testPhoneCode", "triggerWeekdayInitialFri",
        "triggerWeekdayInitialMon", "triggerWeekdayInitialSat", "triggerWeekdayInitialSun", "viber",
        "welcomePassEventLabel", "whatsapp", "wizardAiDesignLabel", "wizardAiPoster", "wizardAiWalletLabel",
        "wizardBannerLabel", "wizardLogoFormOriginal", "wizardLogoLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint", "name", "nameLabel", "passOptionLabel"};
    test::expectOnlyListedKeysReadAsInEnglish(*de, asEnglish);
    // Several weekdays share an initial in German, D for Dienstag and Donnerstag for example, so a
    // letter alone doesn't identify a day.
    EXPECT_EQ(de->triggerWeekdayInitialTue(), de->triggerWeekdayInitialThu());
    EXPECT_EQ(de->triggerWeekdayInitialMon(), de->triggerWeekdayInitialWed());
    EXPECT_EQ(de->triggerWeekdayInitialSat(), de->triggerWeekdayInitialSun());
}

// The save and cancel keys answer the toolkit's own German labels.
TEST(GermanCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    auto translator = KitLocalizationsFallback::load({"de"});
    // Has to be fatal, because the pointer is installed next and the comparisons mean nothing
    // without the toolkit's German texts.
    ASSERT_NE(translator, nullptr) << "qtbase_de.qm is missing: run scripts/setup";
    // Installing doesn't transfer ownership; the local pointer keeps the translator alive. From
    // here on QCoreApplication::translate() answers in German, whereas without a translator it
    // would return the source text, "Cancel" or "Save".
    QCoreApplication::installTranslator(translator.get());
    const auto de = lookupAppLocalizations({"de"});
    // "QPlatformTheme" is the translation context of Qt's standard button labels. With a different
    // context the lookup would find no entry and return the English word.
    EXPECT_EQ(de->editMemberCancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(de->cancel(), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(de->editMemberSave(), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(de->save(), QCoreApplication::translate("QPlatformTheme", "Save"));
    // Undoes the installation so that later tests in the same process don't see German toolkit
    // labels. The checks before it are EXPECT rather than ASSERT, so a mismatch doesn't leave the
    // function before this line.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
