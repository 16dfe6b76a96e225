/*
 * Checks the Marathi texts by exact comparison, by rules applied to the whole catalogue and by
 * agreement between keys. Counted messages are called with chosen numbers, and messages with
 * several arguments show where Marathi places them. The convention test runs l10n::accessorCalls()
 * on Marathi and English side by side, takes the sample arguments out of both texts and then
 * compares how the remaining sentences end. The tests fetch their own catalogue and depend on no
 * order.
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

// Marathi takes the one text for 1 only; 0 takes the other text unless the message has a zero form.
TEST(MarathiCatalogue, OnlyOneTakesTheSingular)
{
    const auto mr = lookupAppLocalizations({"mr", {}, "IN"});
    // An assertion rather than an expectation: if the lookup returned another language, the
    // comparisons below would all fail and hide the cause, so the test stops here.
    ASSERT_EQ(mr->localeName(), "mr");
    const QString field = s(u"शेवटचे स्कॅन");
    // Rows match the accessors by position, eight texts for eight calls. In visitsIn the period
    // stays at 30 days, so a change in the noun can come only from the visit count. The word in
    // terminalCount is the same for 1 and for larger counts, while reviewBackLinksCount replaces
    // the number with a sentence at 0.
    test::expectPluralTable(
        {
            {"audienceClauseDaysAgo",
             [&](qint64 n) { return mr->audienceClauseDaysAgo(field, QVariant(s(u"आधी")), n); }},
            {"audienceSummaryWithCount", [&](qint64 n) { return mr->audienceSummaryWithCount(s(u"सर्व सदस्य"), n); }},
            {"expiredDaysAgo", [&](qint64 n) { return mr->expiredDaysAgo(n); }},
            {"visitsIn", [&](qint64 n) { return mr->visitsIn(n, mr->visitsPeriodDays(30)); }},
            {"reviewBackLinksCount", [&](qint64 n) { return mr->reviewBackLinksCount(n); }},
            {"triggerDaysBefore", [&](qint64 n) { return mr->triggerDaysBefore(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return mr->loyaltyAnalyticsVisitCount(n); }},
            {"terminalCount", [&](qint64 n) { return mr->terminalCount(n); }},
        },
        {
            {0,
             {u"शेवटचे स्कॅन आधी: 0 दिवसांपूर्वी", u"सर्व सदस्य · ~0 लोक", u"0 दिवसांपूर्वी मुदत संपली", u"30 दिवसांत 0 भेटी",
              u"कोणत्याही लिंक जोडलेल्या नाहीत", u"0 दिवस आधी", u"0 भेटी", u"0 टर्मिनल"}},
            {1,
             {u"शेवटचे स्कॅन आधी: 1 दिवसापूर्वी", u"सर्व सदस्य · ~1 व्यक्ती", u"1 दिवसापूर्वी मुदत संपली", u"30 दिवसांत 1 भेट",
              u"1 लिंक", u"1 दिवस आधी", u"1 भेट", u"1 टर्मिनल"}},
            {2,
             {u"शेवटचे स्कॅन आधी: 2 दिवसांपूर्वी", u"सर्व सदस्य · ~2 लोक", u"2 दिवसांपूर्वी मुदत संपली", u"30 दिवसांत 2 भेटी", u"2 लिंक",
              u"2 दिवस आधी", u"2 भेटी", u"2 टर्मिनल"}},
            {5,
             {u"शेवटचे स्कॅन आधी: 5 दिवसांपूर्वी", u"सर्व सदस्य · ~5 लोक", u"5 दिवसांपूर्वी मुदत संपली", u"30 दिवसांत 5 भेटी", u"5 लिंक",
              u"5 दिवस आधी", u"5 भेटी", u"5 टर्मिनल"}},
            {21,
             {u"शेवटचे स्कॅन आधी: 21 दिवसांपूर्वी", u"सर्व सदस्य · ~21 लोक", u"21 दिवसांपूर्वी मुदत संपली", u"30 दिवसांत 21 भेटी",
              u"21 लिंक", u"21 दिवस आधी", u"21 भेटी", u"21 टर्मिनल"}},
        });
    // The noun is the same for 1 and 2 images, and it is the verb that changes. Both forms
    // therefore have to hold the whole sentence, not just a counted noun.
    EXPECT_EQ(mr->wizardAiFoundImages(QStringLiteral("Café Roma"), 1), s(u"Café Roma — काम करण्यासाठी 1 इमेज सापडली."));
    EXPECT_EQ(mr->wizardAiFoundImages(QStringLiteral("Café Roma"), 2), s(u"Café Roma — काम करण्यासाठी 2 इमेज सापडल्या."));
    EXPECT_EQ(mr->wizardAiPagesAvailable(1), s(u"1 पेज उपलब्ध"));
    // The case ending on the day word changes with the count, which is why 1 and 3 are both
    // checked.
    EXPECT_EQ(mr->campaignSummaryDaysAfterBirthday(1), s(u"वाढदिवसानंतर 1 दिवसाने"));
    EXPECT_EQ(mr->campaignSummaryDaysAfterBirthday(3), s(u"वाढदिवसानंतर 3 दिवसांनी"));
    // The limit is written into the text, whatever the argument.
    for (const qint64 n : {0, 1, 3, 50})
        EXPECT_EQ(mr->testPhoneMaxNumbers(n), s(u"जास्तीत जास्त 3 नंबर")) << n;
    // The argument does not appear in the result: the text names the member whatever is passed.
    EXPECT_EQ(mr->errorLoadingItemData(QStringLiteral("anything")), s(u"सदस्याचा डेटा लोड करताना त्रुटी"));
}

TEST(MarathiCatalogue, MessagesPlaceTheirArgumentsInMarathiOrder)
{
    const auto mr = lookupAppLocalizations({"mr"});
    // The total comes before the part in Marathi, so (20, 45) is printed as "45 पैकी 20". The next
    // two checks turn (3, 5) round in the same way.
    EXPECT_EQ(mr->loadMoreSessions(20, 45), s(u"आणखी सत्रे लोड करा (45 पैकी 20)"));
    EXPECT_EQ(mr->activeTemplatesCount(3, 5), s(u"5 पैकी 3 सक्रिय"));
    EXPECT_EQ(mr->stampProgress(3, 5), s(u"5 पैकी 3 स्टॅम्प"));
    // The hours keep their order and are joined by an en dash without spaces, not by a hyphen.
    EXPECT_EQ(mr->loyaltyAnalyticsSlot(s(u"सोम"), 9, 12), s(u"सोम 9–12 वाजता"));
    // The full stop belongs to the abbreviated hour and stands in the middle of the text, whereas
    // the message for seconds writes the word out.
    EXPECT_EQ(mr->networkTimeAgoHours(3), s(u"3 ता. पूर्वी"));
    EXPECT_EQ(mr->networkTimeAgoSeconds(30), s(u"30 सेकंदांपूर्वी"));
    EXPECT_EQ(mr->passFrozenForDays(1000), s(u"पास 1000 दिवसांसाठी फ्रीझ केला"));
    // Both modes are used twice: the first as the connected mode and again in the pair, the second
    // in the pair and again in the closing request. The adjacent literals form one string, so the
    // space at the end of a piece is part of the expected text.
    EXPECT_EQ(mr->connectStripeOtherModeMessage(s(u"लाइव्ह"), s(u"टेस्ट")),
              s(u"या कंपनीसाठी Stripe लाइव्ह मोड आधीच कनेक्ट केलेला आहे. लाइव्ह आणि टेस्ट मोडसाठी Stripe ची वेगवेगळी "
                u"अधिकृतता लागते — टेस्ट मोड अधिकृत करण्यासाठी तुम्हाला पुन्हा Stripe मध्ये साइन इन करण्यास सांगितले "
                u"जाईल."));
    // One argument fills two places, the account's mode and the mode in which payments stop.
    EXPECT_EQ(mr->disconnectStripeConfirmation(s(u"लाइव्ह")),
              s(u"तुम्हाला खात्री आहे की तुमचे Stripe लाइव्ह मोड खाते डिस्कनेक्ट करायचे आहे? पुन्हा कनेक्ट करेपर्यंत "
                u"तुम्ही लाइव्ह मोडमध्ये पेमेंट स्वीकारू शकणार नाही."));
    // A case ending after a Latin word or an argument stays a separate word; details are appended unchanged.
    EXPECT_EQ(mr->deleteMemberConfirm(QStringLiteral("Ana")), s(u"Ana ला हटवायचे? हे पूर्ववत करता येणार नाही."));
    EXPECT_EQ(mr->enrollFormJoin(QStringLiteral("Coffee Club")), s(u"Coffee Club मध्ये सामील व्हा"));
    EXPECT_EQ(mr->failedToConnectStripe(QStringLiteral("timeout")), s(u"Stripe कनेक्ट करता आले नाही: timeout"));
    // Empty arguments are inserted as they are.
    EXPECT_EQ(mr->fieldIsRequired(QVariant(QString())), s(u" आवश्यक आहे"));
    // With an empty name the spaces on both sides of the placeholder remain, hence the two spaces
    // in a row in the expected text. Tidying them in the literal would break the comparison.
    EXPECT_EQ(mr->deleteMemberConfirmation(QString()),
              s(u"तुम्हाला खात्री आहे की  ला हटवायचे आहे? ही क्रिया पूर्ववत करता येणार नाही आणि यामुळे संबंधित सर्व "
                u"पास काढून टाकले जातील."));
}

TEST(MarathiCatalogue, ConsentSentenceEndsWithThePrivacyLink)
{
    const auto mr = lookupAppLocalizations({"mr"});
    // The parts are joined directly, so separating spaces must be inside the texts. The expected
    // line stops after the privacy policy, with no verb and no full stop behind it.
    const QString line =
        mr->byContinuingAgree() + mr->termsOfService() + mr->agreeAnd() + mr->privacyPolicy() + mr->agreeSuffix();
    EXPECT_EQ(line, s(u"पुढे जाऊन तुम्ही हे मान्य करता: सेवेच्या अटी आणि गोपनीयता धोरण"));
}

// Western digits, no danda, no invisible characters, no nukta, and a closing full stop exactly where the English
// sentence has one.
TEST(MarathiCatalogue, TextsFollowMarathiWritingConventions)
{
    const auto mr = lookupAppLocalizations({"mr"});
    const auto en = lookupAppLocalizations({"en"});
    // Both joiners fall within U+200B to U+200F, so unlike the Malayalam rules these allow no
    // non-joiner at all. The digits U+0966 to U+096F are excluded because numbers are written with
    // 0 to 9.
    const QRegularExpression forbidden(
        QStringLiteral("[\\x{0964}\\x{0966}-\\x{096F}\\x{093C}\\x{00A0}\\x{200B}-\\x{200F}\\x{2060}\\x{FEFF}]"));
    // This key is excused from the comparison of endings, since the Marathi consent line ends at
    // the link. It still goes through the character checks, which come before the continue.
    const std::set<std::string> openEnded{"agreeSuffix"};
    for (const auto& call : l10n::accessorCalls()) {
        QString text = call.call(*mr);
        QString english = call.call(*en);
        // Sample arguments are removed from both texts first, so that their characters are not
        // judged as part of the translation. An argument at the end of a message would otherwise
        // decide whether it seems to close with a full stop. The strings are changed in place, so
        // the checks below must stay after this loop.
        for (const auto& shown : call.shownArguments) {
            text.replace(shown, QString());
            english.replace(shown, QString());
        }
        EXPECT_FALSE(text.contains(forbidden)) << call.key;
        // The check looks for a substring, so longer forms such as आपणास are caught too. The texts
        // expected in this file address the user as तुम्ही.
        EXPECT_FALSE(text.contains(s(u"आपण"))) << call.key;
        if (openEnded.count(call.key) == 1)
            continue;
        // Trimming comes after the removal, because taking out an argument at the end can leave a
        // space that would hide the last mark.
        const QString trimmed = english.trimmed();
        // A single full stop counts as a sentence end, but two or more do not. "Saved." gives
        // true, while "Loading..." gives false and is left to the check for three full stops.
        const bool englishSentence = trimmed.endsWith(u'.') && !trimmed.endsWith(QStringLiteral(".."));
        const QString own = text.trimmed();
        EXPECT_EQ(own.endsWith(u'.') && !own.endsWith(QStringLiteral("..")), englishSentence) << call.key;
        EXPECT_EQ(own.endsWith(QStringLiteral("...")), trimmed.endsWith(QStringLiteral("..."))) << call.key;
        // The one-character ellipsis is compared separately, so it cannot stand in for three full
        // stops.
        EXPECT_EQ(own.endsWith(u'\u2026'), trimmed.endsWith(u'\u2026')) << call.key;
    }
    EXPECT_EQ(mr->startupDisabledInWindows(),
              s(u"साइन इन करताना Merovin सुरू होणे Windows ने बंद केले आहे. सेटिंग्ज › ॲप्स › स्टार्टअप मध्ये ते पुन्हा "
                u"सुरू करा."));
    EXPECT_EQ(mr->reportAiContentEmailSubject(), s(u"AI मजकूर तक्रार – Windows साठी Merovin"));
    // Three line breaks mean four lines. The count catches a break lost in translation without
    // fixing the wording.
    EXPECT_EQ(mr->networkImportanceInfo().count(u'\n'), 3);
    EXPECT_EQ(mr->stornoWarning().count(u'\n'), 2);
    // The label without a date starts with the word for "until", which follows the date in
    // Marathi. The dated message is checked next to it because its argument has to come first.
    EXPECT_EQ(mr->frozenUntil(), s(u"पर्यंत फ्रीझ"));
    EXPECT_EQ(mr->frozenUntilDate(QStringLiteral("31.12.2026")), s(u"31.12.2026 पर्यंत फ्रीझ"));
}

TEST(MarathiCatalogue, KeysOfOneMeaningShareTheirText)
{
    const auto mr = lookupAppLocalizations({"mr"});
    EXPECT_EQ(mr->stamps(), s(u"स्टॅम्प"));
    EXPECT_EQ(mr->wizardStampLabel(), mr->stamps());
    EXPECT_EQ(mr->wizardTiersReward(), s(u"रिवॉर्ड"));
    EXPECT_EQ(mr->loyaltyAnalyticsRewards(), mr->wizardTiersReward());
    // No literal is given, so the wording may change as long as both keys change together.
    EXPECT_EQ(mr->welcomePassValidThru(), mr->validUntil());
    EXPECT_EQ(mr->editMemberErrorLoadingTemplate(QStringLiteral("x")),
              mr->errorLoadingTemplatesWithError(QStringLiteral("x")));
    EXPECT_EQ(mr->passFormExpiresOn(QStringLiteral("1.1.2027")), mr->expiresOn(QStringLiteral("1.1.2027")));
    // Two different numbers show that the first argument is the sent count and the second the
    // failed one.
    EXPECT_EQ(mr->campaignDetailDeliveryStats(3, 1), s(u"3 पाठवले · 1 अयशस्वी"));
    // One label for each toolkit button, wherever it is shown.
    EXPECT_EQ(mr->designerCancel(), mr->editMemberCancel());
    EXPECT_EQ(mr->dialogCancel(), mr->editMemberCancel());
    EXPECT_EQ(mr->campaignBack(), mr->back());
    EXPECT_EQ(mr->close(), mr->networkClose());
}

TEST(MarathiCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto mr = lookupAppLocalizations({"mr"});
    // The entries are accessor names written as strings, so the compiler does not notice a renamed
    // key and the list has to be kept in step by hand. Translating one of these texts, or leaving
    // another in English, calls for a change here.
    const std::set<std::string> asEnglish{
        "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "slovenian", "smsChannel", "stripeConnect", "vat", "viber", "whatsapp",
        "wizardAiUrlHint", "wizardAiWalletLabel",
        // empty, or only arguments and punctuation
        "agreeSuffix", "dateRange", "planDurationLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*mr, asEnglish);
}

} // namespace
} // namespace merovin
