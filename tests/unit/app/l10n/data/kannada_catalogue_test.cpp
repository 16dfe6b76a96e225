/*
 * Checks the Kannada texts of the catalogue that lookupAppLocalizations returns for "kn". Each
 * test looks the catalogue up for itself, so the tests share no state and can run in any order.
 * The first three compare chosen accessors with literal texts: plural forms, argument order and a
 * sentence joined from several keys. The fourth walks l10n::accessorCalls() and holds each text to
 * the script rules, and the last hands the catalogue to a shared comparison with English.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QVariant>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Kannada puts 0 and 1 in the one category and every other count in other; a zero form wins for 0.
TEST(KannadaCatalogue, ZeroAndOneTakeTheOneText)
{
    // This lookup names a region while the later ones give the language alone; "kn" as the locale
    // name shows that both reach the same catalogue.
    const auto kn = lookupAppLocalizations({"kn", {}, "IN"});
    // Stops the test here if another language came back, since the table below would then only
    // repeat that one failure in many texts.
    ASSERT_EQ(kn->localeName(), "kn");
    // The texts in a row stand in the order of the accessors above, so a new accessor needs a text
    // at the same place in each row. For 0, reviewBackLinksCount has a zero text, while the others
    // use the form for 1. The row for 21 guards against a rule that looks at the last digit: it
    // must read like 2, not like 1.
    test::expectPluralTable(
        {
            {"triggerDaysBefore", [&](qint64 n) { return kn->triggerDaysBefore(n); }},
            {"audienceRuleCount", [&](qint64 n) { return kn->audienceRuleCount(n); }},
            {"terminalCount", [&](qint64 n) { return kn->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return kn->daysLeft(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return kn->reviewBackLinksCount(n); }},
            {"wizardAiFoundImages", [&](qint64 n) { return kn->wizardAiFoundImages(QStringLiteral("Cafe"), n); }},
        },
        {
            {0,
             {u"0 ದಿನ ಮೊದಲು", u"0 ಪ್ರೇಕ್ಷಕರ ನಿಯಮ", u"0 ಟರ್ಮಿನಲ್", u"0 ದಿನ ಉಳಿದಿದೆ", u"ಯಾವುದೇ ಲಿಂಕ್\u200Cಗಳನ್ನು ಸೇರಿಸಿಲ್ಲ",
              u"Cafe — ಬಳಸಲು 0 ಚಿತ್ರ ಸಿಕ್ಕಿದೆ."}},
            {1, {u"1 ದಿನ ಮೊದಲು", u"1 ಪ್ರೇಕ್ಷಕರ ನಿಯಮ", u"1 ಟರ್ಮಿನಲ್", u"1 ದಿನ ಉಳಿದಿದೆ", u"1 ಲಿಂಕ್", u"Cafe — ಬಳಸಲು 1 ಚಿತ್ರ ಸಿಕ್ಕಿದೆ."}},
            {2,
             {u"2 ದಿನಗಳ ಮೊದಲು", u"2 ಪ್ರೇಕ್ಷಕರ ನಿಯಮಗಳು", u"2 ಟರ್ಮಿನಲ್\u200Cಗಳು", u"2 ದಿನಗಳು ಉಳಿದಿವೆ", u"2 ಲಿಂಕ್\u200Cಗಳು",
              u"Cafe — ಬಳಸಲು 2 ಚಿತ್ರಗಳು ಸಿಕ್ಕಿವೆ."}},
            {5,
             {u"5 ದಿನಗಳ ಮೊದಲು", u"5 ಪ್ರೇಕ್ಷಕರ ನಿಯಮಗಳು", u"5 ಟರ್ಮಿನಲ್\u200Cಗಳು", u"5 ದಿನಗಳು ಉಳಿದಿವೆ", u"5 ಲಿಂಕ್\u200Cಗಳು",
              u"Cafe — ಬಳಸಲು 5 ಚಿತ್ರಗಳು ಸಿಕ್ಕಿವೆ."}},
            {21,
             {u"21 ದಿನಗಳ ಮೊದಲು", u"21 ಪ್ರೇಕ್ಷಕರ ನಿಯಮಗಳು", u"21 ಟರ್ಮಿನಲ್\u200Cಗಳು", u"21 ದಿನಗಳು ಉಳಿದಿವೆ", u"21 ಲಿಂಕ್\u200Cಗಳು",
              u"Cafe — ಬಳಸಲು 21 ಚಿತ್ರಗಳು ಸಿಕ್ಕಿವೆ."}},
        });
    // The limit is written into the text, whatever the argument.
    for (const qint64 n : {0, 1, 3, 7})
        EXPECT_EQ(kn->testPhoneMaxNumbers(n), s(u"3 ಸಂಖ್ಯೆಗಳವರೆಗೆ")) << n;
    // The period is a catalogue text passed second but expected first. The singular ಭೇಟಿ follows
    // the 1 visit, not the 30 days.
    EXPECT_EQ(kn->visitsIn(1, kn->visitsPeriodDays(30)), s(u"30 ದಿನಗಳ ಅವಧಿಯಲ್ಲಿ 1 ಭೇಟಿ"));
    EXPECT_EQ(kn->audienceClauseDaysAgo(s(u"ಕೊನೆಯ ಸ್ಕ್ಯಾನ್"), QVariant(s(u"ಮೊದಲು")), 2), s(u"ಕೊನೆಯ ಸ್ಕ್ಯಾನ್ ಮೊದಲು 2 ದಿನಗಳ ಹಿಂದೆ"));
    EXPECT_EQ(kn->audienceSummaryWithCount(s(u"ಎಲ್ಲಾ ಸದಸ್ಯರು"), 1), s(u"ಎಲ್ಲಾ ಸದಸ್ಯರು · ~1 ವ್ಯಕ್ತಿ"));
}

TEST(KannadaCatalogue, MessagesPlaceTheirArgumentsInKannadaOrder)
{
    const auto kn = lookupAppLocalizations({"kn"});
    // The total comes first in Kannada, so (3, 10) reads as "10 ರಲ್ಲಿ 3". Two different numbers
    // make a swap visible.
    EXPECT_EQ(kn->activeTemplatesCount(3, 10), s(u"10 ರಲ್ಲಿ 3 ಸಕ್ರಿಯ"));
    EXPECT_EQ(kn->stampProgress(4, 10), s(u"ಸ್ಟ್ಯಾಂಪ್\u200Cಗಳು: 10 ರಲ್ಲಿ 4"));
    EXPECT_EQ(kn->loadMoreSessions(20, 45), s(u"ಇನ್ನಷ್ಟು ಅವಧಿಗಳನ್ನು ಲೋಡ್ ಮಾಡಿ (45 ರಲ್ಲಿ 20)"));
    EXPECT_EQ(kn->campaignSummaryMonthly(15, QStringLiteral("9:00")), s(u"ಪ್ರತಿ ತಿಂಗಳ 15ನೇ ದಿನ, 9:00 ಕ್ಕೆ"));
    // The mode has to appear twice, each time followed by its noun; a text that uses the argument
    // once gives 1 and fails.
    EXPECT_EQ(kn->disconnectStripeConfirmation(s(u"ಲೈವ್")).count(s(u"ಲೈವ್ ಮೋಡ್")), 2);
    EXPECT_EQ(kn->readerAppleSlotsExcluded(QStringLiteral("Gold")).count(QStringLiteral("Gold ಗಾಗಿ iPhone")), 1);
    // This text ignores its argument, so "anything" must not show up in it.
    EXPECT_EQ(kn->errorLoadingItemData(QStringLiteral("anything")), s(u"ಸದಸ್ಯರ ಡೇಟಾ ಲೋಡ್ ಮಾಡುವಲ್ಲಿ ದೋಷ"));
    // Empty arguments are inserted as they are.
    EXPECT_EQ(kn->failedToLogOut(QString()), s(u"ಲಾಗ್ ಔಟ್ ಮಾಡಲು ವಿಫಲವಾಗಿದೆ: "));
    // With nothing to insert, the blank that separates the argument from the verb stays at the
    // start.
    EXPECT_EQ(kn->fieldIsRequired(QVariant(QString())), s(u" ಅಗತ್ಯವಿದೆ"));
    EXPECT_EQ(kn->editMemberFieldRequired(QVariant(s(u"ಹೆಸರು"))), kn->fieldIsRequired(QVariant(s(u"ಹೆಸರು"))));
}

TEST(KannadaCatalogue, ConsentSentenceEndsInTheSuffixVerb)
{
    const auto kn = lookupAppLocalizations({"kn"});
    // The pieces are joined without separators, so each space in the sentence must come from the
    // pieces themselves. A blank lost or doubled in one key breaks the comparison.
    const QString line =
        kn->byContinuingAgree() + kn->termsOfService() + kn->agreeAnd() + kn->privacyPolicy() + kn->agreeSuffix();
    EXPECT_EQ(line, s(u"ಮುಂದುವರಿಯುವ ಮೂಲಕ ನೀವು ಸೇವಾ ನಿಯಮಗಳು ಮತ್ತು ಗೌಪ್ಯತಾ ನೀತಿಗೆ ಸಮ್ಮತಿಸುತ್ತೀರಿ"));
}

// A non-joiner stands only right after a virama; digits are Western; Latin words never touch Kannada letters.
TEST(KannadaCatalogue, TextsFollowKannadaScriptRules)
{
    const auto kn = lookupAppLocalizations({"kn"});
    // Matches U+200C at the start of a text or after anything but the virama U+0CCD. The doubled
    // backslashes leave the escapes to the regular expression engine.
    const QRegularExpression strayJoiner(QStringLiteral("(^|[^\\x{0CCD}])\\x{200C}"));
    const QRegularExpression kannadaDigit(QStringLiteral("[\\x{0CE6}-\\x{0CEF}]"));
    // Matches a Latin letter directly followed by a character of the Kannada block. Digits are not
    // matched, so "15ನೇ" passes.
    const QRegularExpression latinTouchesKannada(QStringLiteral("[A-Za-z][\\x{0C80}-\\x{0CFF}]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*kn);
        EXPECT_FALSE(text.contains(strayJoiner)) << call.key;
        EXPECT_FALSE(text.contains(kannadaDigit)) << call.key;
        EXPECT_FALSE(text.contains(latinTouchesKannada)) << call.key;
    }
    // Written as code points so that the non-joiner between the virama and the next letter can be
    // seen in the source.
    EXPECT_EQ(kn->passes(), s(u"\u0CAA\u0CBE\u0CB8\u0CCD\u200C\u0C97\u0CB3\u0CC1"));
    EXPECT_EQ(kn->invoices(), s(u"ಇನ್\u200Cವಾಯ್ಸ್\u200Cಗಳು"));
    EXPECT_EQ(kn->download(), s(u"ಡೌನ್\u200Cಲೋಡ್ ಮಾಡಿ"));
    // Here a space follows the virama, so no non-joiner is needed.
    EXPECT_EQ(kn->passCreatedSuccess(), s(u"ಪಾಸ್ ಅನ್ನು ಯಶಸ್ವಿಯಾಗಿ ರಚಿಸಲಾಗಿದೆ"));
    EXPECT_EQ(kn->startupDisabledInWindows(),
              s(u"ಸೈನ್ ಇನ್ ಮಾಡಿದಾಗ Merovin ಪ್ರಾರಂಭವಾಗುವುದನ್ನು Windows ಆಫ್ ಮಾಡಿದೆ. ಸೆಟ್ಟಿಂಗ್\u200Cಗಳು › "
                u"ಆ್ಯಪ್\u200Cಗಳು › ಸ್ಟಾರ್ಟ್\u200Cಅಪ್\u200Cನಲ್ಲಿ ಅದನ್ನು ಮತ್ತೆ ಆನ್ ಮಾಡಿ."));
    EXPECT_EQ(kn->networkTimeAgoMinutes(5), s(u"5 ನಿ. ಹಿಂದೆ"));
    EXPECT_EQ(kn->loading(), s(u"ಲೋಡ್ ಆಗುತ್ತಿದೆ..."));
    // Ends in the single character U+2026, while loading() ends in three stops; the two are not
    // interchangeable.
    EXPECT_EQ(kn->loadingTemplate(), s(u"ಟೆಂಪ್ಲೇಟ್ ಲೋಡ್ ಆಗುತ್ತಿದೆ…"));
    EXPECT_EQ(kn->stornoWarning().count(u'\n'), 2);
}

TEST(KannadaCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto kn = lookupAppLocalizations({"kn"});
    // A key whose Kannada text is meant to equal the English one belongs in this set.
    const std::set<std::string> asEnglish{
        "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "slovenian", "smsChannel", "stripeConnect", "vat", "viber", "whatsapp",
        "wizardAiWalletLabel", "wizardAiUrlHint", "dateRange", "planDurationLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*kn, asEnglish);
}

} // namespace
} // namespace merovin
