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

// Telugu puts only 1 in the one category; 0 takes other unless the message has a zero form.
TEST(TeluguCatalogue, OnlyOneTakesTheOneText)
{
    // Region IN must still give the catalogue named "te"; otherwise the assertion ends the test
    // before the table is read.
    const auto te = lookupAppLocalizations({"te", {}, "IN"});
    ASSERT_EQ(te->localeName(), "te");
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return te->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return te->terminalCount(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return te->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return te->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiFoundImages", [&](qint64 n) { return te->wizardAiFoundImages(QStringLiteral("Cafe"), n); }},
        },
        {
            {0,
             {u"0 రోజులు మిగిలి ఉన్నాయి", u"0 టెర్మినల్\u200Cలు", u"లింక్\u200Cలు ఏవీ జోడించలేదు", u"0 సందర్శనలు",
              u"Cafe — ఉపయోగించడానికి 0 చిత్రాలు కనుగొనబడ్డాయి."}},
            {1, {u"1 రోజు మిగిలి ఉంది", u"1 టెర్మినల్", u"1 లింక్", u"1 సందర్శన", u"Cafe — ఉపయోగించడానికి 1 చిత్రం కనుగొనబడింది."}},
            {2,
             {u"2 రోజులు మిగిలి ఉన్నాయి", u"2 టెర్మినల్\u200Cలు", u"2 లింక్\u200Cలు", u"2 సందర్శనలు",
              u"Cafe — ఉపయోగించడానికి 2 చిత్రాలు కనుగొనబడ్డాయి."}},
            {11,
             {u"11 రోజులు మిగిలి ఉన్నాయి", u"11 టెర్మినల్\u200Cలు", u"11 లింక్\u200Cలు", u"11 సందర్శనలు",
              u"Cafe — ఉపయోగించడానికి 11 చిత్రాలు కనుగొనబడ్డాయి."}},
            {21,
             {u"21 రోజులు మిగిలి ఉన్నాయి", u"21 టెర్మినల్\u200Cలు", u"21 లింక్\u200Cలు", u"21 సందర్శనలు",
              u"Cafe — ఉపయోగించడానికి 21 చిత్రాలు కనుగొనబడ్డాయి."}},
        });
    // The limit is written into the text, whatever the argument.
    for (const qint64 n : {0, 1, 3, 7})
        EXPECT_EQ(te->testPhoneMaxNumbers(n), s(u"గరిష్ఠంగా 3 నంబర్\u200Cలు")) << n;
    EXPECT_EQ(te->audienceSummaryWithCount(s(u"అందరు సభ్యులు"), 1), s(u"అందరు సభ్యులు · ~1 వ్యక్తి"));
    // The noun is replaced, not extended: "వ్యక్తి" for 1 and "మంది" for 40.
    EXPECT_EQ(te->audienceSummaryWithCount(s(u"అందరు సభ్యులు"), 40), s(u"అందరు సభ్యులు · ~40 మంది"));
    // The period is a finished text placed in brackets after the visits, so its plural "రోజులు"
    // does not affect the singular "సందర్శన".
    EXPECT_EQ(te->visitsIn(1, te->visitsPeriodDays(30)), s(u"1 సందర్శన (వ్యవధి: 30 రోజులు)"));
    EXPECT_EQ(te->permissionsCount(1000), s(u"1000 అనుమతులు"));
    // A negative count keeps its sign and takes the plural.
    EXPECT_EQ(te->daysLeft(-3), s(u"-3 రోజులు మిగిలి ఉన్నాయి"));
}

TEST(TeluguCatalogue, MessagesPlaceTheirArgumentsInTeluguOrder)
{
    const auto te = lookupAppLocalizations({"te"});
    // The whole comes first with its ending attached directly to the digits: (3, 10) reads "10లో
    // 3". A blank between number and ending would fail.
    EXPECT_EQ(te->activeTemplatesCount(3, 10), s(u"10లో 3 యాక్టివ్"));
    EXPECT_EQ(te->stampProgress(4, 10), s(u"స్టాంప్\u200Cలు: 10లో 4"));
    EXPECT_EQ(te->loadMoreSessions(20, 45), s(u"మరిన్ని సెషన్\u200Cలను లోడ్ చేయండి (45లో 20)"));
    // Endings follow both arguments without a blank, giving "15వ" and "9:00కు", so a time text
    // ending in a blank would tear the word apart.
    EXPECT_EQ(te->campaignSummaryMonthly(15, QStringLiteral("9:00")), s(u"ప్రతి నెలా 15వ తేదీన 9:00కు"));
    EXPECT_EQ(te->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"పాస్ తనిఖీ వరుసగా 3 సార్లు విఫలమైంది — మళ్లీ కనెక్ట్ చేస్తోంది… (timeout)"));
    // The argument is used twice, each time followed by a blank and the word for mode.
    EXPECT_EQ(te->disconnectStripeConfirmation(s(u"లైవ్")).count(s(u"లైవ్ మోడ్")), 2);
    // The object ending follows the closing quote directly. Tamil, by contrast, puts a hyphen
    // there. The rest of the sentence is not compared.
    EXPECT_TRUE(te->deleteCompanyConfirmation(QStringLiteral("Acme")).startsWith(s(u"మీరు ఖచ్చితంగా \"Acme\"ను ")));
    // Neither argument contains a line break, so all four come from the message itself; its
    // wording is not compared here.
    EXPECT_EQ(te->reportAiContentEmailBody(QVariant(QStringLiteral("2.1")), QStringLiteral("10:00")).count(u'\n'), 4);
    EXPECT_EQ(te->errorLoadingItemData(QStringLiteral("anything")), s(u"సభ్యుని డేటాను లోడ్ చేయడంలో లోపం"));
    EXPECT_EQ(te->checkOutConfirmationMessage(), s(u"మీరు ఖచ్చితంగా చెక్ అవుట్ చేయాలనుకుంటున్నారా?"));
    // Empty arguments are inserted as they are, blanks kept.
    EXPECT_EQ(te->appVersion(QVariant(QString())), s(u"వెర్షన్ "));
    EXPECT_EQ(te->failedToLogOut(QString()), s(u"లాగ్ అవుట్ చేయడం విఫలమైంది: "));
}

TEST(TeluguCatalogue, ConsentSentenceReadsWhole)
{
    const auto te = lookupAppLocalizations({"te"});
    // No separator is added between the parts. The verb stands before the colon in this language,
    // so the two document names can close the sentence.
    const QString line =
        te->byContinuingAgree() + te->termsOfService() + te->agreeAnd() + te->privacyPolicy() + te->agreeSuffix();
    EXPECT_EQ(line, s(u"కొనసాగించడం ద్వారా మీరు వీటికి అంగీకరిస్తున్నారు: సేవా నిబంధనలు మరియు గోప్యతా విధానం"));
}

// A non-joiner stands only right after a virama and before a consonant; no other invisible character, no Telugu
// digit; Latin letters only in the names the catalogue keeps.
TEST(TeluguCatalogue, TextsFollowTeluguScriptRules)
{
    const auto te = lookupAppLocalizations({"te"});
    // The first half finds a non-joiner at the start of a text or after anything but the virama
    // U+0C4D. The second finds one at the end or before anything outside the consonants U+0C15 to
    // U+0C39. The sequence U+0C4D U+200C U+0C32 matches neither half and passes.
    const QRegularExpression strayJoiner(
        QStringLiteral("(^|[^\\x{0C4D}])\\x{200C}|\\x{200C}($|[^\\x{0C15}-\\x{0C39}])"));
    // U+200C is left out on purpose of this set, since Telugu needs it and strayJoiner already
    // controls its position.
    const QRegularExpression otherInvisible(QStringLiteral("[\\x{200B}\\x{200D}\\x{00A0}\\x{00AD}\\x{2060}]"));
    const QRegularExpression teluguDigit(QStringLiteral("[\\x{0C66}-\\x{0C6F}]"));
    // Failures name the message key and do not end the loop, so a single run lists every text that
    // breaks a rule.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*te);
        EXPECT_FALSE(text.contains(strayJoiner)) << call.key;
        EXPECT_FALSE(text.contains(otherInvisible)) << call.key;
        EXPECT_FALSE(text.contains(teluguDigit)) << call.key;
    }
    // The sums are new lists; the shared constants keep their content for the other languages.
    test::expectLatinOnlyInNames(*te, test::kLatinPhrases + QStringList{"Stripe Price"},
                                 test::kLatinNames + QStringList{"PC"});

    // Written in code points to show the order that matters: virama, non-joiner, then the
    // consonant U+0C32.
    EXPECT_EQ(te->passes(), s(u"\u0C2A\u0C3E\u0C38\u0C4D\u200C\u0C32\u0C41"));
    EXPECT_EQ(te->stamps(), s(u"స్టాంప్\u200Cలు"));
    EXPECT_EQ(te->settings(), s(u"సెట్టింగ్\u200Cలు"));
    EXPECT_EQ(te->member(), s(u"సభ్యుడు"));
    EXPECT_EQ(te->unfreeze(), s(u"ఫ్రీజ్ తొలగించండి"));
    // The zone name is inserted whole, slash included. The word after it holds two non-joiners,
    // each between a virama and a consonant.
    EXPECT_EQ(te->campaignTimezoneNote(QStringLiteral("Asia/Kolkata")),
              s(u"సమయాలు Asia/Kolkata టైమ్\u200Cజోన్\u200Cలో ఉన్నాయి."));
    EXPECT_EQ(te->appMinimized(), s(u"Merovin ఇంకా రన్ అవుతోంది"));
    EXPECT_EQ(te->invalidSignInLink(), s(u"అది చెల్లుబాటయ్యే Merovin సైన్-ఇన్ లింక్ కాదు."));
    EXPECT_EQ(te->startupDisabledInWindows(), s(u"సైన్ ఇన్ చేసినప్పుడు Merovin ప్రారంభం కావడాన్ని Windows ఆఫ్ చేసింది. సెట్టింగ్\u200Cలు › "
                                                u"యాప్\u200Cలు › స్టార్టప్\u200Cలో దాన్ని మళ్లీ ఆన్ చేయండి."));
    EXPECT_EQ(te->networkImportanceInfo().split(u'\n').size(), 4);
    // Empty parts are kept when splitting, so a line break after the last bullet would make last()
    // empty and fail the comparison.
    EXPECT_EQ(te->stornoWarning().split(u'\n').last(), s(u"• ఈ చర్యను రద్దు చేయడం సాధ్యం కాదు"));
    // The shortened unit is attached to the number without a blank.
    EXPECT_EQ(te->networkTimeAgoMinutes(5), s(u"5ని క్రితం"));
}

TEST(TeluguCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto te = lookupAppLocalizations({"te"});
    // Lists keys whose text may equal the English one. The last two are separate keys with shared
    // texts, so they have to be listed in their own right.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417",
        "cameraHd", "contentDeepLinkHint", "croatian", "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "slovenian", "smsChannel", "stripeConnect", "vat", "viber", "whatsapp",
        "wizardAiWalletLabel", "dateRange", "planDurationLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*te, asEnglish);
}

} // namespace
} // namespace merovin
