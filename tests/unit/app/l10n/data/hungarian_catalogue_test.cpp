/*
 * Compares the Hungarian texts returned by lookupAppLocalizations with expected literals and
 * checks punctuation over the accessors listed by l10n::accessorCalls(). Results are compared raw,
 * with arguments chosen to show where each one lands in the sentence. Shared wordings are checked
 * by comparing one accessor with another. The toolkit test also installs a Qt translator for the
 * whole application, reads Qt's labels through it and removes it at the end.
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

// One for 1 and other for every other count; only the link count has a zero form, and the noun stays singular.
TEST(HungarianCatalogue, PluralFormsFollowTheCount)
{
    // The region is given here, yet the catalogue must still name itself plain "hu".
    const auto hu = lookupAppLocalizations({"hu", {}, "HU"});
    ASSERT_EQ(hu->localeName(), "hu");
    // Each row lists its texts in the order of the accessors above, so a new accessor needs one
    // more text in every row. Hungarian keeps the noun in the singular after a number, so within a
    // column the rows differ only in the digits. The exception is the link count, which answers 0
    // with a sentence of its own.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return hu->reviewBackLinksCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return hu->wizardAiPagesAvailable(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return hu->loyaltyAnalyticsVisitCount(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return hu->triggerDaysBefore(n); }},
            {"terminalCount", [&](qint64 n) { return hu->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return hu->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return hu->expiredDaysAgo(n); }},
        },
        {
            {0,
             {u"Nincs hozzáadott hivatkozás", u"0 elérhető oldal", u"0 látogatás", u"0 nappal előtte", u"0 terminál",
              u"Még 0 nap", u"Lejárt 0 napja"}},
            {1,
             {u"1 hivatkozás", u"1 elérhető oldal", u"1 látogatás", u"1 nappal előtte", u"1 terminál", u"Még 1 nap",
              u"Lejárt 1 napja"}},
            {2,
             {u"2 hivatkozás", u"2 elérhető oldal", u"2 látogatás", u"2 nappal előtte", u"2 terminál", u"Még 2 nap",
              u"Lejárt 2 napja"}},
            {5,
             {u"5 hivatkozás", u"5 elérhető oldal", u"5 látogatás", u"5 nappal előtte", u"5 terminál", u"Még 5 nap",
              u"Lejárt 5 napja"}},
            {21,
             {u"21 hivatkozás", u"21 elérhető oldal", u"21 látogatás", u"21 nappal előtte", u"21 terminál",
              u"Még 21 nap", u"Lejárt 21 napja"}},
        });
    // The verb speaks of "we found" and does not depend on the count, so 1 and 21 read alike.
    EXPECT_EQ(hu->wizardAiFoundImages(QStringLiteral("Kávézó"), 1), s(u"Kávézó – 1 képet találtunk a tervezéshez."));
    EXPECT_EQ(hu->wizardAiFoundImages(QStringLiteral("Kávézó"), 21), s(u"Kávézó – 21 képet találtunk a tervezéshez."));
    EXPECT_EQ(hu->stampRewardsToRedeem(1), s(u"1 beváltható jutalom"));
    EXPECT_EQ(hu->stampRewardsToRedeem(11), s(u"11 beváltható jutalom"));
    // The argument is not read: the text always counts three.
    for (const qint64 n : {0, 1, 3, 50})
        EXPECT_EQ(hu->testPhoneMaxNumbers(n), s(u"Legfeljebb 3 telefonszám")) << n;
}

TEST(HungarianCatalogue, MessagesWithSeveralArgumentsPlaceThemInHungarianOrder)
{
    const auto hu = lookupAppLocalizations({"hu"});
    // The total comes first in the sentence although it is the second argument: (3, 10) reads "of
    // 10 templates, 3 active".
    EXPECT_EQ(hu->activeTemplatesCount(3, 10), s(u"10 sablonból 3 aktív"));
    // Here the order of the arguments is kept, and the full stop after the first number makes it
    // an ordinal.
    EXPECT_EQ(hu->wizardStepOf(2, 5), s(u"2. lépés / 5"));
    EXPECT_EQ(hu->stampProgress(4, 10), s(u"4/10 pecsét"));
    EXPECT_EQ(hu->loyaltyAnalyticsAtRiskAfter(30), s(u"30+ napja nem járt itt"));
    // The period is rendered by its own accessor and passed in as text, so days and weeks fit the
    // same message.
    EXPECT_EQ(hu->visitsIn(1, hu->visitsPeriodDays(30)), s(u"1 alkalom 30 nap alatt"));
    EXPECT_EQ(hu->visitsIn(4, hu->visitsPeriodWeeks(2)), s(u"4 alkalom 2 hét alatt"));
    // Field and operator arrive as finished text; only the number of days is placed by the
    // message.
    EXPECT_EQ(hu->audienceClauseDaysAgo(s(u"Utolsó beolvasás"), s(u"legalább"), 5),
              s(u"Utolsó beolvasás legalább 5 nappal ezelőtt"));
    EXPECT_EQ(hu->audienceSummaryWithCount(s(u"Összes tag"), 40), s(u"Összes tag · ~40 fő"));
    // The ending for "at" belongs to the message and is tied to the time with a hyphen, so callers
    // pass the bare time.
    EXPECT_EQ(hu->campaignSummaryDaily(QStringLiteral("09:00")), s(u"Minden nap 09:00-kor"));
    EXPECT_EQ(hu->campaignSummaryWeekly(s(u"H, Sz"), QStringLiteral("18:30")), s(u"Hetente (H, Sz) 18:30-kor"));
    // The message adds the ordinal full stop after the day: 15 becomes "15."
    EXPECT_EQ(hu->campaignSummaryMonthly(15, QStringLiteral("08:00")), s(u"Havonta, a hónap 15. napján 08:00-kor"));
    EXPECT_EQ(hu->loadMoreSessions(20, 45), s(u"További műszakok betöltése (20/45)"));
    EXPECT_EQ(hu->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"A kártya ellenőrzése egymás után 3 alkalommal nem sikerült – újracsatlakozás… (timeout)"));
    // The dates bring their own closing full stops, and the message adds only the en dash with its
    // blanks. The number range below is set without blanks.
    EXPECT_EQ(hu->dateRange(QStringLiteral("03. 01."), QStringLiteral("03. 05.")), s(u"03. 01. – 03. 05."));
    EXPECT_EQ(hu->initialArrivalsHint(10), s(u"Már felhasznált alkalmak (0–10)"));
    // Arguments go in unchanged, an empty one too.
    EXPECT_EQ(hu->fieldIsRequired(QString()), s(u" megadása kötelező"));
    EXPECT_EQ(hu->expiresOn(QString()), s(u"Lejár: "));
    // Two different arguments must give the same text, which shows that the argument is not used.
    EXPECT_EQ(hu->errorLoadingItemData(QStringLiteral("x")), hu->errorLoadingItemData(QStringLiteral("y")));
    EXPECT_EQ(hu->errorLoadingItemData(QString()), s(u"Hiba a tag adatainak betöltésekor"));
}

// The mode names are Hungarian words, the article before an argument is written "a(z)", and one argument may
// appear twice.
TEST(HungarianCatalogue, StripeMessagesShowTheHungarianModeNames)
{
    const auto hu = lookupAppLocalizations({"hu"});
    // The mode name is read from the catalogue and then passed to the messages below, so they are
    // tested with the word that stripeLiveMode() gives.
    const QString live = hu->stripeLiveMode();
    EXPECT_EQ(live, s(u"Éles"));
    EXPECT_EQ(hu->stripeTestMode(), s(u"Teszt"));
    // The Hungarian article is "a" before a consonant and "az" before a vowel. The mode can be
    // "Teszt" or "Éles", so the text writes both forms in one.
    EXPECT_TRUE(hu->stripeAwaitingBody(live).startsWith(s(u"Fejezze be a(z) Éles mód engedélyezését")));
    EXPECT_EQ(hu->connectStripeMode(hu->stripeTestMode()), s(u"Stripe csatlakoztatása (Teszt mód)"));
    // The argument fills two places. The case ending goes on the word for mode, not on the
    // argument, so the name can be inserted unchanged both times.
    EXPECT_EQ(hu->disconnectStripeConfirmation(live),
              s(u"Biztosan leválasztja a Stripe-fiókot (Éles mód)? Az újracsatlakoztatásig nem fogadhat fizetést "
                u"Éles módban."));
    // Looks only for the second argument, the mode other than the one named first.
    EXPECT_TRUE(hu->connectStripeOtherModeMessage(live, hu->stripeTestMode()).contains(s(u"a(z) Teszt mód")));
}

TEST(HungarianCatalogue, ConsentLineAndSharedTexts)
{
    const auto hu = lookupAppLocalizations({"hu"});
    // The pieces are joined without separators, so the colon, the blanks and the conjunction have
    // to come from the pieces themselves.
    const QString line =
        hu->byContinuingAgree() + hu->termsOfService() + hu->agreeAnd() + hu->privacyPolicy() + hu->agreeSuffix();
    EXPECT_EQ(line, s(u"A folytatással elfogadja a következőket: Felhasználási feltételek és Adatvédelmi irányelvek"));
    EXPECT_EQ(hu->passRenewed(), s(u"Kártya megújítva"));
    EXPECT_EQ(hu->passRenewedToast(), hu->passRenewed());
    EXPECT_EQ(hu->passRenewedNotice(), hu->passRenewed());
    EXPECT_EQ(hu->wizardContinue(), hu->continueLabel());
    EXPECT_EQ(hu->wizardCreateTemplate(), hu->createTemplate());
    // This text ends in the single ellipsis character and the next one in three full stops; the
    // two are different strings and each key keeps its own.
    EXPECT_EQ(hu->wizardCreating(), s(u"Sablon létrehozása…"));
    EXPECT_EQ(hu->loadingTemplates(), s(u"Sablonok betöltése..."));
    // No wording is fixed here; the two keys only have to agree for the same numbers.
    EXPECT_EQ(hu->campaignDialogDeliveryStats(2, 1), hu->campaignDetailDeliveryStats(2, 1));
}

// Hungarian quotes and en dashes only; no em dash, straight quote, apostrophe or invisible character anywhere.
TEST(HungarianCatalogue, PunctuationFollowsHungarianUsage)
{
    const auto hu = lookupAppLocalizations({"hu"});
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*hu);
        // The en dash takes the place of the em dash, as in the text about found images.
        EXPECT_FALSE(text.contains(u'\u2014')) << call.key;
        EXPECT_FALSE(text.contains(u'"') || text.contains(u'\'') || text.contains(u'\u2019')) << call.key;
        // Compares only the number of opening and closing quotes, so a text without quotes passes
        // with 0 and 0.
        EXPECT_EQ(text.count(u'\u201E'), text.count(u'\u201D')) << call.key;
        // Covers the no-break space, the zero-width space and joiners, and both direction marks,
        // one per pass.
        for (const char16_t invisible : {u'\u00A0', u'\u200B', u'\u200C', u'\u200D', u'\u200E', u'\u200F'})
            EXPECT_FALSE(text.contains(QChar(invisible))) << call.key;
    }
    // The name ends in a full stop of its own, which must stay inside the quotation marks.
    EXPECT_TRUE(hu->deleteCompanyConfirmation(QStringLiteral("Alfa Kft.")).contains(s(u"„Alfa Kft.”")));
    EXPECT_TRUE(hu->noStripeAccountsConnected().contains(s(u"Beállítások → Cégek")));
    EXPECT_TRUE(hu->startupDisabledInWindows().contains(s(u"Beállítások › Alkalmazások › Indítás")));
    // The message ends in an open colon, with no blank or full stop after it.
    EXPECT_TRUE(hu->stornoConfirmMessage().endsWith(s(u"A művelet:")));
    EXPECT_EQ(hu->networkTimeAgoSeconds(12), s(u"12 mp-e"));
}

TEST(HungarianCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto hu = lookupAppLocalizations({"hu"});
    // Holds the keys allowed to have the same text in both languages. "ok" is among them, so the
    // toolkit test below expects a label that is the same in English.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "english", "enrollFieldEmail", "enrollUrlHint",
        "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "nfc", "ok", "planDurationLabel", "slovenian",
        "smsChannel", "stripeConnect", "terminalOffline", "terminalOnline", "viber", "whatsapp", "wizardAiWalletLabel",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*hu, asEnglish);
}

// The keys named after toolkit labels answer the toolkit's own Hungarian wording.
TEST(HungarianCatalogue, ToolkitLabelsMatchTheToolkitTranslation)
{
    auto translator = KitLocalizationsFallback::load({"hu"});
    // Ends the test before a null pointer is installed, and the message names the missing file and
    // how to get it.
    ASSERT_NE(translator, nullptr) << "qtbase_hu.qm is missing: run scripts/setup";
    // Has to come before the translate() calls below, which search the translators installed at
    // the moment of the call. Ownership stays with the local pointer.
    QCoreApplication::installTranslator(translator.get());
    const auto hu = lookupAppLocalizations({"hu"});
    // The first argument is the context and belongs to the lookup key: the dialog buttons are
    // filed under QPlatformTheme, while Back, Copy and Refresh below come from QShortcut.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_EQ(hu->cancel(), cancel);
    EXPECT_EQ(hu->designerCancel(), cancel);
    EXPECT_EQ(hu->editMemberCancel(), cancel);
    EXPECT_EQ(hu->editMemberSave(), QCoreApplication::translate("QPlatformTheme", "Save"));
    EXPECT_EQ(hu->designerDiscard(), QCoreApplication::translate("QPlatformTheme", "Discard"));
    EXPECT_EQ(hu->ok(), QCoreApplication::translate("QPlatformTheme", "OK"));
    EXPECT_EQ(hu->back(), QCoreApplication::translate("QShortcut", "Back"));
    EXPECT_EQ(hu->campaignBack(), hu->back());
    // The QShortcut entry has no mnemonic ampersand, so the translation is compared as it is.
    EXPECT_EQ(hu->copy(), QCoreApplication::translate("QShortcut", "Copy"));
    EXPECT_EQ(hu->refresh(), QCoreApplication::translate("QShortcut", "Refresh"));
    // Takes the Hungarian labels out of the application again, so that tests running later in the
    // same process do not see them.
    QCoreApplication::removeTranslator(translator.get());
}

} // namespace
} // namespace merovin
