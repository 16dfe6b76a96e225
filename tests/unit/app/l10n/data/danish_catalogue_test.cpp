/*
 * Pins the Danish catalogue: plural forms, messages with several arguments, the consent line,
 * punctuation, texts that equal the English ones, and agreement with Qt's labels. Chosen messages
 * are compared with exact literals, and the punctuation test then applies general rules to the
 * results of l10n::accessorCalls(), with the English text deciding where a dash is due. Exceptions
 * are sets of key names local to a test, so rewording a message may mean editing such a set. The
 * label test changes state of the whole process by installing a translator, and removes it at its
 * end.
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

// One for 1 only, other for 0 and every other whole count; a zero form wins at 0 where a message has one.
TEST(DanishCatalogue, PluralFormsFollowTheCount)
{
    // Asking with a region must still lead to the catalogue that reports plain "da".
    const auto da = lookupAppLocalizations({"da", {}, "DK"});
    ASSERT_EQ(da->localeName(), "da");
    // 21 stands in the table to show that a last digit of 1 does not bring the singular back: "21
    // dage". The noun "besøg" is the same in both numbers, so that column can reveal a wrong
    // number but not a wrong form. reviewBackLinksCount has a zero form without a digit, while the
    // other calls print 0 with the plural.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return da->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return da->terminalCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return da->expiredDaysAgo(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return da->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return da->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return da->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"0 dage tilbage", u"0 terminaler", u"Udløb for 0 dage siden", u"Ingen links tilføjet", u"0 besøg",
              u"0 sider tilgængelige"}},
            {1,
             {u"1 dag tilbage", u"1 terminal", u"Udløb for 1 dag siden", u"1 link", u"1 besøg", u"1 side tilgængelig"}},
            {2,
             {u"2 dage tilbage", u"2 terminaler", u"Udløb for 2 dage siden", u"2 links", u"2 besøg",
              u"2 sider tilgængelige"}},
            {5,
             {u"5 dage tilbage", u"5 terminaler", u"Udløb for 5 dage siden", u"5 links", u"5 besøg",
              u"5 sider tilgængelige"}},
            {21,
             {u"21 dage tilbage", u"21 terminaler", u"Udløb for 21 dage siden", u"21 links", u"21 besøg",
              u"21 sider tilgængelige"}},
            {1000000,
             {u"1000000 dage tilbage", u"1000000 terminaler", u"Udløb for 1000000 dage siden", u"1000000 links",
              u"1000000 besøg", u"1000000 sider tilgængelige"}},
        });
    // The adjective and verb parts stay the same; only the noun changes between 1 and 4.
    EXPECT_EQ(da->stampRewardsToRedeem(1), s(u"1 belønning at indløse"));
    EXPECT_EQ(da->stampRewardsToRedeem(4), s(u"4 belønninger at indløse"));
    EXPECT_EQ(da->triggerDaysBefore(1), s(u"1 dag før"));
    EXPECT_EQ(da->campaignSummaryDaysAfterExpiry(2), s(u"2 dage efter udløb"));
    // Every caller passes 3.
    EXPECT_EQ(da->testPhoneMaxNumbers(3), s(u"Op til 3 numre"));
    // Counted days take the singular for one.
    EXPECT_EQ(da->passFrozenForDays(1), s(u"Kortet er sat på pause i 1 dag"));
    EXPECT_EQ(da->certificateExpiresInDays(1), s(u"Certifikatet udløber om 1 dag"));
    EXPECT_EQ(da->loyaltyAnalyticsRangeDays(1), s(u"1 dag"));
    // Danish usually groups thousands with a full stop, but counts are expected as plain digits
    // here.
    EXPECT_EQ(da->permissionsCount(12345), s(u"12345 tilladelser"));
}

// The checks use different values for neighbouring arguments, so a swap cannot pass unnoticed.
TEST(DanishCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    // The operator text "før" is only inserted; the endings "siden" and "fra nu" come from the two
    // messages and tell them apart.
    const auto da = lookupAppLocalizations({"da"});
    const QString field = s(u"Seneste scanning");
    const QString op = s(u"før");
    // The count is the third argument here and the second below.
    EXPECT_EQ(da->audienceClauseDaysAgo(field, op, 1), s(u"Seneste scanning før 1 dag siden"));
    EXPECT_EQ(da->audienceClauseDaysAgo(field, op, 5), s(u"Seneste scanning før 5 dage siden"));
    // The count chooses between "dag" and "dage" even though two inserted strings stand before it.
    EXPECT_EQ(da->audienceClauseDaysFromNow(field, op, 1), s(u"Seneste scanning før 1 dag fra nu"));
    EXPECT_EQ(da->audienceClauseDaysFromNow(field, op, 21), s(u"Seneste scanning før 21 dage fra nu"));
    // The tilde belongs to the message and stays in front of the number at 1 as well.
    EXPECT_EQ(da->audienceSummaryWithCount(s(u"Alle medlemmer"), 1), s(u"Alle medlemmer · ~1 person"));
    EXPECT_EQ(da->audienceSummaryWithCount(s(u"Alle medlemmer"), 3), s(u"Alle medlemmer · ~3 personer"));
    // The count is the second argument and picks "billede" or "billeder"; the name in front has no
    // influence on the form.
    EXPECT_EQ(da->wizardAiFoundImages(QStringLiteral("Café Roma"), 1),
              s(u"Café Roma – fandt 1 billede at arbejde med."));
    EXPECT_EQ(da->wizardAiFoundImages(QStringLiteral("Café Roma"), 3),
              s(u"Café Roma – fandt 3 billeder at arbejde med."));
    // The form follows the visits alone; the period is inserted as given.
    EXPECT_EQ(da->visitsIn(1, da->visitsPeriodDays(30)), s(u"1 besøg på 30 dage"));
    // The period is inflected by its own call, so 5 visits go with the singular "1 uge".
    EXPECT_EQ(da->visitsIn(5, da->visitsPeriodWeeks(1)), s(u"5 besøg på 1 uge"));
    EXPECT_EQ(da->activeTemplatesCount(2, 5), s(u"2 af 5 aktive"));
    EXPECT_EQ(da->loyaltyAnalyticsSlot(s(u"Man"), 9, 12), s(u"Man kl. 9–12"));
    // The time is passed with a full stop and appears as given; only "kl." and the ordinal point
    // after 15 come from the message.
    EXPECT_EQ(da->campaignSummaryMonthly(15, QStringLiteral("09.00")), s(u"Hver måned den 15. kl. 09.00"));
    // Minutes are not padded: 5 comes out as "5 min." and not as "05 min.".
    EXPECT_EQ(da->durationHoursMinutes(7, 5), s(u"7 t. 5 min."));
    // The single ellipsis character is right here, because this key is not among those that keep
    // three full stops in the punctuation test.
    EXPECT_EQ(da->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"Kontrol af kortet mislykkedes 3 gange i træk – opretter forbindelse igen… (timeout)"));
    // Danish guillemets point inwards, » before the name and « after it. The member message in the
    // next check puts no quotation marks around the name.
    EXPECT_EQ(da->deleteMembershipPlanConfirmation(QStringLiteral("Guld")),
              s(u"Er du sikker på, at du vil slette medlemskabsplanen »Guld«? Handlingen kan ikke fortrydes."));
    EXPECT_EQ(da->deleteMemberConfirmation(QStringLiteral("A. Jensen")),
              s(u"Er du sikker på, at du vil slette A. Jensen? Handlingen kan ikke fortrydes og fjerner alle "
                u"tilknyttede kort."));
    // The hyphen has blanks around it here and none in the next text; neither uses an en dash,
    // unlike loyaltyAnalyticsSlot above.
    EXPECT_EQ(da->dateRange(QStringLiteral("1.3."), QStringLiteral("5.3.")), s(u"1.3. - 5.3."));
    EXPECT_EQ(da->initialArrivalsHint(10), s(u"Allerede brugte besøg (0-10)"));
    // The argument is not shown, and one message takes none.
    EXPECT_EQ(da->errorLoadingItemData(QStringLiteral("anything")), s(u"Fejl ved indlæsning af medlemsdata"));
    EXPECT_EQ(da->checkOutConfirmationMessage(), s(u"Er du sikker på, at du vil tjekke ud?"));
}

TEST(DanishCatalogue, ConsentLineHasAnEmptySuffix)
{
    const auto da = lookupAppLocalizations({"da"});
    // Nothing is put between the five pieces, so a piece that loses its outer blank would run two
    // words together.
    const QString line =
        da->byContinuingAgree() + da->termsOfService() + da->agreeAnd() + da->privacyPolicy() + da->agreeSuffix();
    EXPECT_EQ(line, s(u"Ved at fortsætte accepterer du servicevilkårene og privatlivspolitikken"));
    // The equality above does not show where the line is split; this makes sure that no words sit
    // in the suffix.
    EXPECT_TRUE(da->agreeSuffix().isEmpty());
}

// Guillemets only where a name or option is quoted, three full stops only in the twelve progress texts, en
// dashes in place of em dashes, no no-break space and no blank before a colon, semicolon, question or exclamation
// mark.
TEST(DanishCatalogue, PunctuationFollowsDanishUsage)
{
    const auto da = lookupAppLocalizations({"da"});
    // Read only to find out which texts have an em dash in English.
    const auto en = lookupAppLocalizations({"en"});
    // Keys that must contain a guillemet. Quoting a name in another message means adding its key
    // here, and dropping the quotes means removing it.
    const std::set<std::string> guillemets{"deleteCompanyConfirmation", "deleteLocationConfirmation",
                                           "deleteMembershipPlanConfirmation", "infoBodyPassAccess",
                                           "infoBodyWhoCanHold"};
    // Keys that must keep three separate full stops. A text that is switched to the single
    // ellipsis character has to leave this set.
    const std::set<std::string> threeStops{
        "connecting",       "loading",      "loadingMemberDetails", "loadingMoreMembers",
        "loadingTemplates", "loggingOut",   "preparingNfcTag",      "processing",
        "searchMembers",    "selectReader", "tapNfcCardOnReader",   "uploading"};
    // Looks for an ordinary blank directly before one of the four marks; it is built once and
    // reused for each text.
    const QRegularExpression spaceBefore(QStringLiteral(" [:;?!]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*da);
        const QString english = call.call(*en);
        EXPECT_EQ(text.contains(u'»'), guillemets.count(call.key) == 1) << call.key;
        // Equal counts catch a quotation that is opened and not closed, or the reverse.
        EXPECT_EQ(text.count(u'»'), text.count(u'«')) << call.key;
        EXPECT_FALSE(text.contains(u'"') || text.contains(u'\u201C') || text.contains(u'\u201E')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), threeStops.count(call.key) == 1) << call.key;
        // The rule runs one way: an English em dash calls for a spaced en dash, but Danish may use
        // an en dash elsewhere, as loyaltyAnalyticsSlot does in "9–12".
        if (english.contains(u'\u2014')) {
            EXPECT_TRUE(text.contains(QStringLiteral(" \u2013 "))) << call.key;
        }
        EXPECT_FALSE(text.contains(u'\u2014')) << call.key;
        // No key is exempt, so even the "20 %" checked after the loop must use an ordinary blank.
        EXPECT_FALSE(text.contains(u'\u00A0')) << call.key;
        EXPECT_FALSE(text.contains(spaceBefore)) << call.key;
    }
    EXPECT_EQ(da->failedToRenewPass(QStringLiteral("timeout")), s(u"Kunne ikke forny kortet: timeout"));
    EXPECT_EQ(da->reportAiContentEmailSubject(), s(u"Rapport om AI-indhold – Merovin til Windows"));
    // Two separators are in use, an arrow for this path and "›" for the Windows settings path in
    // the next check.
    EXPECT_TRUE(da->noStripeAccountsConnected().contains(s(u"Indstillinger → Virksomheder")));
    EXPECT_TRUE(da->startupDisabledInWindows().contains(s(u"Indstillinger › Apps › Start")));
    // A name ending in s takes only an apostrophe in the Danish genitive. The loop does not forbid
    // U+2019, so the typographic sign is allowed here.
    EXPECT_TRUE(da->preventUsbSleepDescription().contains(s(u"Windows’ ")));
    // Fixed times inside a message are written with a full stop between hours and minutes.
    EXPECT_TRUE(da->normalizeMembershipExpirationDescription().contains(s(u"kl. 23.59")));
    EXPECT_EQ(da->wizardTiersRewardHint(), s(u"20 % rabat på det hele"));
}

TEST(DanishCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto da = lookupAppLocalizations({"da"});
    // Keys whose Danish text may equal the English one. dateRange belongs here with its plain
    // hyphen, while loyaltyAnalyticsSlot does not, as Danish adds "kl.". Translating one of these
    // texts differently is a reason to look at the list again.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "appVersion", "audienceFieldPlan", "audienceFieldWallet", "barcodeAztec",
        "barcodeCode128", "barcodePdf417", "cameraHd", "cameraLive", "contentDeepLinkHint", "croatian", "dateRange",
        "designerStepLinks", "download", "english", "enrollFieldEmail", "enrollQrDesignMinimal", "enrollUrlHint",
        "linkLabelInfo", "linkLabelWebsite", "loyaltyAnalyticsPercentPoints", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "ok", "planDurationLabel", "print", "repeatTapWindowSeconds",
        "reviewTypeLabel", "roleAdmin", "scan", "slovenian", "smsChannel", "status", "stripeConnect", "stripeDashboard",
        "stripeLiveMode", "stripeTestMode", "subtotal", "systemLanguage", "terminalOffline", "terminalOnline",
        "triggerWeekdayInitialFri", "triggerWeekdayInitialMon", "triggerWeekdayInitialSun", "triggerWeekdayInitialThu",
        "triggerWeekdayInitialTue", "viber", "welcomePassEventLabel", "whatsapp", "wizardAiDesignLabel",
        "wizardAiWalletLabel", "wizardBannerLabel", "wizardEnrollPresetBrand", "wizardLogoFormOriginal",
        "wizardLogoLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint",
        // counted as in English ("1 link", "2 links"); only the zero form is Danish
        "reviewBackLinksCount"};
    test::expectOnlyListedKeysReadAsInEnglish(*da, asEnglish);
}

// The save and cancel keys answer the toolkit's own Danish labels.
TEST(DanishCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    // The smart pointer owns the translator for the rest of the test, and Qt only borrows it.
    auto translator = KitLocalizationsFallback::load({"da"});
    ASSERT_NE(translator, nullptr) << "qtbase_da.qm is missing: run scripts/setup";
    QCoreApplication::installTranslator(translator.get());
    const auto da = lookupAppLocalizations({"da"});
    // Both labels are read while the translator is installed and kept for the comparisons, so each
    // key is held against the same string.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    const QString save = QCoreApplication::translate("QPlatformTheme", "Save");
    // translate() falls back to its source text when it has no entry. Without this check an
    // untranslated "Cancel" could serve as the reference, and a catalogue left in English would
    // match it.
    ASSERT_NE(cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(da->editMemberCancel(), cancel);
    EXPECT_EQ(da->cancel(), cancel);
    EXPECT_EQ(da->dialogCancel(), cancel);
    EXPECT_EQ(da->editMemberSave(), save);
    EXPECT_EQ(da->save(), save);
    // Removal restores Qt's labels for later tests; a mismatch in the comparisons above does not
    // stop the test before this point.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
