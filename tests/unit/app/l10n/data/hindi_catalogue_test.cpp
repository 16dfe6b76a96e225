/*
 * Compares the Hindi texts returned by lookupAppLocalizations with expected literals and checks
 * script rules over the accessors listed by l10n::accessorCalls(). Results are compared raw, so a
 * stray invisible character or a different Unicode composition fails even where the text looks
 * right. The rule test loads the English catalogue as well and uses it to decide where a sentence
 * mark or question mark belongs. Each test looks up its own catalogue, and none depends on another
 * having run.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

TEST(HindiCatalogue, EveryRegionGetsTheHindiCatalogue)
{
    // A bare language, a region and a script with a region must all end in the same catalogue.
    // Even a request for Latin script gets Devanagari text, as the terminal count shows.
    for (const AppLocale& locale : {AppLocale{"hi"}, AppLocale{"hi", {}, "IN"}, AppLocale{"hi", "Latn", "GB"}}) {
        const auto hi = lookupAppLocalizations(locale);
        // A failure here does not stop the loop, so the remaining locales are still tried, and the
        // printed name tells them apart.
        EXPECT_EQ(hi->localeName(), "hi") << locale.name().toStdString();
        EXPECT_EQ(hi->terminalCount(2), s(u"2 टर्मिनल")) << locale.name().toStdString();
    }
}

// 0 and 1 take the one form, every other count the other form; most messages give both forms the same text.
TEST(HindiCatalogue, ZeroAndOneTakeTheOneForm)
{
    const auto hi = lookupAppLocalizations({"hi"});
    // Each row lists its texts in the order of the accessors above. The audience summary is the
    // column that shows where the forms change: 0 and 1 use the word for a person, and from 2 on
    // it becomes the word for people. Its first argument is fixed inside the lambda so that only
    // the count varies.
    test::expectPluralTable(
        {
            {"terminalCount", [&](qint64 n) { return hi->terminalCount(n); }},
            {"audienceSummaryWithCount", [&](qint64 n) { return hi->audienceSummaryWithCount(s(u"सभी"), n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return hi->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return hi->wizardAiPagesAvailable(n); }},
            {"daysLeft", [&](qint64 n) { return hi->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return hi->expiredDaysAgo(n); }},
        },
        {
            {0, {u"0 टर्मिनल", u"सभी · ~0 व्यक्ति", u"0 विज़िट", u"0 पेज उपलब्ध", u"0 दिन शेष", u"0 दिन पहले समाप्त हुआ"}},
            {1, {u"1 टर्मिनल", u"सभी · ~1 व्यक्ति", u"1 विज़िट", u"1 पेज उपलब्ध", u"1 दिन शेष", u"1 दिन पहले समाप्त हुआ"}},
            {2, {u"2 टर्मिनल", u"सभी · ~2 लोग", u"2 विज़िट", u"2 पेज उपलब्ध", u"2 दिन शेष", u"2 दिन पहले समाप्त हुआ"}},
            {5, {u"5 टर्मिनल", u"सभी · ~5 लोग", u"5 विज़िट", u"5 पेज उपलब्ध", u"5 दिन शेष", u"5 दिन पहले समाप्त हुआ"}},
            {21, {u"21 टर्मिनल", u"सभी · ~21 लोग", u"21 विज़िट", u"21 पेज उपलब्ध", u"21 दिन शेष", u"21 दिन पहले समाप्त हुआ"}},
        });
    // The links message alone has a zero form, which wins over the one category for 0.
    EXPECT_EQ(hi->reviewBackLinksCount(0), s(u"कोई लिंक नहीं जोड़ा गया"));
    // From 1 on the digits return, and the noun is the same for 1 and 21.
    EXPECT_EQ(hi->reviewBackLinksCount(1), s(u"1 लिंक"));
    EXPECT_EQ(hi->reviewBackLinksCount(21), s(u"21 लिंक"));
    // The singular verb only for one image; 0 must not claim an image was found.
    EXPECT_EQ(hi->wizardAiFoundImages(QStringLiteral("Cafe"), 1), s(u"Cafe — काम के लिए 1 इमेज मिली।"));
    EXPECT_EQ(hi->wizardAiFoundImages(QStringLiteral("Cafe"), 2), s(u"Cafe — काम के लिए 2 इमेज मिलीं।"));
    // 0 falls under the one form and so shares the verb of 1, while 2 above takes the nasalised
    // plural.
    EXPECT_EQ(hi->wizardAiFoundImages(QStringLiteral("Cafe"), 0), s(u"Cafe — काम के लिए 0 इमेज मिली।"));
    // The text says 3 for each count tried, so the argument has no influence on it.
    for (const qint64 any : {1, 3, 7})
        EXPECT_EQ(hi->testPhoneMaxNumbers(any), s(u"अधिकतम 3 नंबर")) << any;
}

// Totals and values stand first, postpositions and verbs after them.
TEST(HindiCatalogue, ArgumentsStandWhereHindiPutsThem)
{
    const auto hi = lookupAppLocalizations({"hi"});
    // The caller passes the part first and the total second, and the sentence turns them round:
    // (3, 10) reads "of 10, 3 active". Unequal numbers make a swap visible.
    EXPECT_EQ(hi->activeTemplatesCount(3, 10), s(u"10 में से 3 सक्रिय"));
    EXPECT_EQ(hi->stampProgress(4, 10), s(u"10 में से 4 स्टैम्प"));
    EXPECT_EQ(hi->loadMoreSessions(20, 45), s(u"और सेशन लोड करें (45 में से 20)"));
    // The period is rendered by its own accessor and lands before the count, although it is the
    // second argument.
    EXPECT_EQ(hi->visitsIn(2, hi->visitsPeriodDays(30)), s(u"30 दिन में 2 विज़िट"));
    // The hours stay bare numbers, and one closing word for o'clock serves both.
    EXPECT_EQ(hi->loyaltyAnalyticsSlot(s(u"सोम"), 9, 17), s(u"सोम 9–17 बजे"));
    // U+0970 is the Devanagari abbreviation sign. An ordinary full stop in its place would break
    // the full-stop rule checked further down.
    EXPECT_EQ(hi->durationHoursMinutes(2, 5), s(u"2 घं\u0970 5 मि\u0970"));
    // The plus sign belongs to the message and sits right after the number.
    EXPECT_EQ(hi->loyaltyAnalyticsAtRiskAfter(30), s(u"30+ दिनों से कोई विज़िट नहीं"));
    // Takes field and operator from the catalogue's own labels, so rewording either one shows up
    // here as well.
    EXPECT_EQ(hi->audienceClauseDaysAgo(hi->audienceFieldLastScan(), QVariant(hi->audienceOpBefore()), 1),
              s(u"आखिरी स्कैन से पहले: 1 दिन पहले"));
    // Four digits stay ungrouped.
    EXPECT_EQ(hi->passFrozenForDays(1000), s(u"पास 1000 दिन के लिए फ़्रीज़ हो गया"));
    // One argument fills two places in this message.
    EXPECT_EQ(hi->disconnectStripeConfirmation(QStringLiteral("Live")),
              s(u"क्या आप वाकई अपना Stripe Live मोड खाता डिस्कनेक्ट करना चाहते हैं? फिर से कनेक्ट करने तक आप Live "
                u"मोड में भुगतान नहीं ले पाएँगे।"));
    EXPECT_EQ(hi->deleteMemberConfirmation(QStringLiteral("Ana")),
              s(u"क्या आप वाकई Ana को हटाना चाहते हैं? यह कार्रवाई पूर्ववत नहीं की जा सकती और इससे जुड़े सभी पास हट "
                u"जाएँगे।"));
    // Arguments go in unchanged, an English error detail and an empty text included.
    EXPECT_EQ(hi->requestFailedWithDetail(503, QStringLiteral("Service Unavailable")),
              s(u"अनुरोध विफल रहा (503): Service Unavailable"));
    // The date opens the sentence, so an empty one leaves a leading blank; nothing is trimmed.
    EXPECT_EQ(hi->expiresOn(QVariant(QString())), s(u" को समाप्त होगा"));
    EXPECT_EQ(hi->errorValidatingPass(QString()), s(u"पास जाँचने में त्रुटि: "));
    EXPECT_EQ(hi->failedToRenewPass(QStringLiteral("timeout")), s(u"पास रिन्यू नहीं हो सका: timeout"));
    // Two different arguments must give the same text, because the message names the member
    // itself.
    for (const QString& item : {QStringLiteral("member"), QStringLiteral("anything")})
        EXPECT_EQ(hi->errorLoadingItemData(item), s(u"सदस्य का डेटा लोड करने में त्रुटि"));
}

TEST(HindiCatalogue, ConsentLinesQuoteTheirParts)
{
    const auto hi = lookupAppLocalizations({"hi"});
    // The pieces are joined without separators, so the colon, the blanks and the conjunction all
    // have to come from the pieces themselves.
    const QString line =
        hi->byContinuingAgree() + hi->termsOfService() + hi->agreeAnd() + hi->privacyPolicy() + hi->agreeSuffix();
    EXPECT_EQ(line, s(u"जारी रखकर आप इनसे सहमत होते हैं: सेवा की शर्तें और प्राइवेसी पॉलिसी"));
    // The button label is read from its own accessor, so renaming the button without this hint
    // fails.
    EXPECT_EQ(hi->enrollConsentHint(), u'\u201C' + hi->enrollFormButton() + s(u"” पर क्लिक करके आप इनसे सहमत होते हैं:"));
}

// Script rules over every text: Western digits, the danda where English ends a sentence, each key's own ellipsis
// form, the polite address, and no invisible characters.
TEST(HindiCatalogue, EveryTextFollowsTheScriptRules)
{
    const auto hi = lookupAppLocalizations({"hi"});
    // Serves as the reference for sentence ends and question marks in the loop.
    const auto en = lookupAppLocalizations({"en"});
    const QRegularExpression devanagariDigit(QStringLiteral("[\\x{0966}-\\x{096F}]"));
    // Includes the zero-width joiner and non-joiner, which can slip into Devanagari unseen, and
    // the thin and narrow no-break spaces.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2009}\\x{202F}]"));
    // Needs a Devanagari character before the stop and a blank or the end of the text after it, so
    // a stop after a Latin word or a digit is not matched.
    const QRegularExpression devanagariFullStop(QStringLiteral("[\\x{0900}-\\x{097F}]\\.(\\s|$)"));
    // These keys are exempt from the full-stop rule only; the other checks in the loop still apply
    // to them.
    const std::set<std::string> initialledNames{"welcomePassEventHolder", "welcomePassLoyaltyHolder",
                                                "welcomePassMembershipHolder"};
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*hi);
        const QString english = call.call(*en);
        // Normalisation form C splits the precomposed nukta letters U+0958 to U+095F into a letter
        // and a separate nukta. A text typed with the single characters therefore fails, although
        // it looks the same.
        EXPECT_EQ(text, text.normalized(QString::NormalizationForm_C)) << call.key;
        EXPECT_FALSE(text.contains(devanagariDigit)) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        // This is the familiar "you"; searching for the bare string also catches longer forms that
        // begin with it.
        EXPECT_FALSE(text.contains(s(u"तुम"))) << call.key;
        if (!initialledNames.count(call.key)) {
            EXPECT_FALSE(text.contains(devanagariFullStop)) << call.key;
        }
        // Three full stops mark progress, not a finished sentence, so an English text ending in
        // them asks for no danda.
        const bool englishSentence = english.endsWith(u'.') && !english.endsWith(QStringLiteral("..."));
        // Works both ways: the danda is required where English ends a sentence and forbidden at
        // the end of any other text.
        EXPECT_EQ(text.endsWith(u'\u0964'), englishSentence) << call.key;
        EXPECT_EQ(text.count(u'?'), english.count(u'?')) << call.key;
    }
    EXPECT_EQ(hi->wizardCreating(), s(u"आपका टेम्पलेट बन रहा है…"));
    EXPECT_EQ(hi->loadingTemplates(), s(u"टेम्पलेट लोड हो रहे हैं..."));
    EXPECT_EQ(hi->last30Days(), s(u"पिछले 30 दिन"));
    // Both sentences carry a danda, whereas the loop looks only at the end of a text.
    EXPECT_EQ(hi->somethingWentWrong(), s(u"कुछ गड़बड़ हो गई। कृपया फिर से कोशिश करें।"));
}

// Latin script stays only for names and abbreviations; any other Latin word is an English text left untranslated.
TEST(HindiCatalogue, LatinScriptOnlyForNamesAndAbbreviations)
{
    const auto hi = lookupAppLocalizations({"hi"});
    // Adds one name to the shared list for this call; the sum is a new list, so the shared one
    // stays as it is.
    test::expectLatinOnlyInNames(*hi, test::kLatinPhrases, test::kLatinNames + QStringList{QStringLiteral("PC")});
}

TEST(HindiCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto hi = lookupAppLocalizations({"hi"});
    // Holds the keys allowed to have the same text in both languages; a new key whose Hindi equals
    // the English needs an entry.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "dateRange", "english", "enrollUrlHint",
        "loyaltyAnalyticsSegmentVip", "loyaltyAnalyticsWallet", "nfc", "planDurationLabel", "slovenian", "smsChannel",
        "stripeConnect", "vat", "viber", "whatsapp", "wizardAiUrlHint", "wizardAiWalletLabel",
        "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*hi, asEnglish);
}

// One text serves several keys, and the weekday initials stay distinct.
TEST(HindiCatalogue, SharedAndDistinctLabels)
{
    const auto hi = lookupAppLocalizations({"hi"});
    for (const QString& renewed : {hi->passRenewed(), hi->passRenewedToast()})
        EXPECT_EQ(renewed, s(u"पास रिन्यू हो गया"));
    for (const QString& location : {hi->location(), hi->locationStepTitle(), hi->reviewLocationLabel()})
        EXPECT_EQ(location, s(u"लोकेशन"));
    // Uses a different word for place from the three location keys above.
    EXPECT_EQ(hi->enrollQrLocation(), s(u"स्थान"));
    EXPECT_EQ(hi->decrease(), hi->subtract());
    EXPECT_EQ(hi->save(), s(u"सहेजें"));
    for (const QString& cancel : {hi->cancel(), hi->dialogCancel(), hi->editMemberCancel(), hi->designerCancel()})
        EXPECT_EQ(cancel, s(u"रद्द करें"));
    const QStringList initials{hi->triggerWeekdayInitialMon(), hi->triggerWeekdayInitialTue(),
                               hi->triggerWeekdayInitialWed(), hi->triggerWeekdayInitialThu(),
                               hi->triggerWeekdayInitialFri(), hi->triggerWeekdayInitialSat(),
                               hi->triggerWeekdayInitialSun()};
    // A set drops duplicates, so the sizes agree only when the seven initials all differ; two
    // equal ones would give 6 against 7.
    EXPECT_EQ(QSet<QString>(initials.begin(), initials.end()).size(), initials.size());
}

} // namespace
} // namespace merovin
