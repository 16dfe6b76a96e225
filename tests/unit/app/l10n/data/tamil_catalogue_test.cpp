/*
 * Checks the Tamil catalogue by comparing accessor results with literal texts and by scanning
 * every text for script rules. Plural tests fix which counts take the singular, and the argument
 * tests cover sentences whose word order differs from the order of the parameters. The script test
 * then walks through all accessors listed by l10n::accessorCalls, so a message added to that list
 * is scanned without any change here. Every test fetches its own catalogue and depends on no other
 * test.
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

// Tamil puts only 1 in the one category; a zero form wins for 0, and some one forms write the digit itself.
TEST(TamilCatalogue, OnlyOneTakesTheOneText)
{
    // A request for region LK must yield the catalogue that names itself "ta". On a mismatch the
    // assertion leaves the test before any text is compared.
    const auto ta = lookupAppLocalizations({"ta", {}, "LK"});
    ASSERT_EQ(ta->localeName(), "ta");
    // Rows 21 and 101 end in 1 but take the plural, so the rule looks at the whole number. Row -1
    // takes it too: the sign is kept and the absolute value is not used to choose the form. The
    // last accessor also needs a name, which its lambda fixes to "Cafe" so that the count is the
    // one thing that varies.
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return ta->daysLeft(n); }},
            {"terminalCount", [&](qint64 n) { return ta->terminalCount(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return ta->expiredDaysAgo(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return ta->reviewBackLinksCount(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return ta->loyaltyAnalyticsVisitCount(n); }},
            {"wizardAiFoundImages", [&](qint64 n) { return ta->wizardAiFoundImages(QStringLiteral("Cafe"), n); }},
        },
        {
            {0,
             {u"0 நாட்கள் உள்ளன", u"0 டெர்மினல்கள்", u"0 நாட்களுக்கு முன்பு காலாவதியானது", u"இணைப்புகள் எதுவும் சேர்க்கப்படவில்லை",
              u"0 வருகைகள்", u"Cafe — பயன்படுத்த 0 படங்கள் கிடைத்தன."}},
            {1,
             {u"1 நாள் உள்ளது", u"1 டெர்மினல்", u"1 நாளுக்கு முன்பு காலாவதியானது", u"1 இணைப்பு", u"1 வருகை",
              u"Cafe — பயன்படுத்த 1 படம் கிடைத்தது."}},
            {2,
             {u"2 நாட்கள் உள்ளன", u"2 டெர்மினல்கள்", u"2 நாட்களுக்கு முன்பு காலாவதியானது", u"2 இணைப்புகள்", u"2 வருகைகள்",
              u"Cafe — பயன்படுத்த 2 படங்கள் கிடைத்தன."}},
            {21,
             {u"21 நாட்கள் உள்ளன", u"21 டெர்மினல்கள்", u"21 நாட்களுக்கு முன்பு காலாவதியானது", u"21 இணைப்புகள்", u"21 வருகைகள்",
              u"Cafe — பயன்படுத்த 21 படங்கள் கிடைத்தன."}},
            {101,
             {u"101 நாட்கள் உள்ளன", u"101 டெர்மினல்கள்", u"101 நாட்களுக்கு முன்பு காலாவதியானது", u"101 இணைப்புகள்", u"101 வருகைகள்",
              u"Cafe — பயன்படுத்த 101 படங்கள் கிடைத்தன."}},
            {-1,
             {u"-1 நாட்கள் உள்ளன", u"-1 டெர்மினல்கள்", u"-1 நாட்களுக்கு முன்பு காலாவதியானது", u"-1 இணைப்புகள்", u"-1 வருகைகள்",
              u"Cafe — பயன்படுத்த -1 படங்கள் கிடைத்தன."}},
        });
    // The one form of these inserts the count where English writes 1.
    EXPECT_EQ(ta->stampRewardsToRedeem(1), s(u"1 வெகுமதி பெறக் காத்திருக்கிறது"));
    EXPECT_EQ(ta->wizardAiPagesAvailable(1), s(u"1 பக்கம் கிடைக்கிறது"));
    // Noun and verb both change with the count: "பக்கம் கிடைக்கிறது" for 1, "பக்கங்கள்
    // கிடைக்கின்றன" otherwise. The million is written without separators.
    EXPECT_EQ(ta->wizardAiPagesAvailable(1000000), s(u"1000000 பக்கங்கள் கிடைக்கின்றன"));
    // The fixed count 3 chooses the form, whatever the argument.
    for (const qint64 n : {0, 1, 3, 7})
        EXPECT_EQ(ta->testPhoneMaxNumbers(n), s(u"அதிகபட்சம் 3 எண்கள்")) << n;
}

// Messages counted by a later argument, or that write the count last, keep the other arguments unchanged.
TEST(TamilCatalogue, MessagesPlaceTheirArgumentsInTamilOrder)
{
    const auto ta = lookupAppLocalizations({"ta"});
    // The period is the second argument but opens the Tamil sentence, so (5, "30 நாட்கள்") puts 30
    // before 5.
    EXPECT_EQ(ta->visitsIn(5, ta->visitsPeriodDays(30)), s(u"30 நாட்கள் காலத்தில் 5 வருகைகள்"));
    // The period keeps its plural for 7 days while the visit takes the singular for 1, so neither
    // count influences the other.
    EXPECT_EQ(ta->visitsIn(1, ta->visitsPeriodDays(7)), s(u"7 நாட்கள் காலத்தில் 1 வருகை"));
    // People are counted with two different words, "நபர்" for 1 and "பேர்" for 40, so the forms
    // differ by more than an ending.
    EXPECT_EQ(ta->audienceSummaryWithCount(s(u"எல்லா உறுப்பினர்களும்"), 1), s(u"எல்லா உறுப்பினர்களும் · ~1 நபர்"));
    EXPECT_EQ(ta->audienceSummaryWithCount(s(u"எல்லா உறுப்பினர்களும்"), 40), s(u"எல்லா உறுப்பினர்களும் · ~40 பேர்"));
    // The colon after the operator belongs to the message and separates the inserted words from
    // the counted phrase.
    EXPECT_EQ(ta->audienceClauseDaysAgo(s(u"கடைசி ஸ்கேன்"), QVariant(s(u"பிறகு")), 1),
              s(u"கடைசி ஸ்கேன் பிறகு: 1 நாளுக்கு முன்பு"));
    EXPECT_EQ(ta->audienceClauseDaysFromNow(s(u"காலாவதித் தேதி"), QVariant(s(u"முன்பு")), 3),
              s(u"காலாவதித் தேதி முன்பு: இன்னும் 3 நாட்களில்"));
    // Tamil names the whole before the part: the call (3, 5) reads "5 இல் 3". Filling the numbers
    // in call order would reverse the meaning.
    EXPECT_EQ(ta->activeTemplatesCount(3, 5), s(u"5 இல் 3 செயலில் உள்ளன"));
    EXPECT_EQ(ta->loadMoreSessions(20, 45), s(u"மேலும் அமர்வுகளை ஏற்று (45 இல் 20)"));
    // One argument appears twice. Searching for the mode together with the word after it also
    // checks that a blank separates the two in both places.
    EXPECT_EQ(ta->disconnectStripeConfirmation(s(u"சோதனை")).count(s(u"சோதனை பயன்முறை")), 2);
    EXPECT_EQ(ta->errorLoadingItemData(QStringLiteral("anything")), s(u"உறுப்பினர் தரவை ஏற்றுவதில் பிழை"));
    // Two keys must give the same text. Comparing them with each other leaves the wording free as
    // long as both change together.
    EXPECT_EQ(ta->failedToRenewPass(QStringLiteral("x")), ta->failedToUpdatePass(QStringLiteral("x")));
    EXPECT_EQ(ta->reportAiContentEmailBody(QVariant(QStringLiteral("1.2")), QStringLiteral("10:00")),
              s(u"உருவாக்கப்பட்ட வடிவமைப்பில் என்ன தவறு இருந்தது என்பதை விவரிக்கவும்:\n\n\nஆப்ஸ் பதிப்பு: 1.2\nநேரம்: 10:00"));
    // An empty argument leaves the case ending, hyphen included, and the quotes around it.
    EXPECT_EQ(ta->couldNotOpenUrl(QString()), s(u"-ஐத் திறக்க முடியவில்லை"));
    EXPECT_TRUE(ta->deleteCompanyConfirmation(QString()).startsWith(s(u"\"\"-ஐ நீக்க")));
    // The address is followed by a hyphen and then the case ending, the same joint that the script
    // test below demands after Latin letters.
    EXPECT_EQ(ta->cancelInvitationConfirm(QStringLiteral("a@b.lk")), s(u"a@b.lk-க்கான அழைப்பை ரத்துசெய்யவா?"));
}

TEST(TamilCatalogue, ConsentSentenceEndsInTheSuffixVerb)
{
    const auto ta = lookupAppLocalizations({"ta"});
    // The parts are concatenated as they are, so blanks must come from the parts themselves. The
    // suffix cannot be dropped: it carries the closing verb.
    const QString line =
        ta->byContinuingAgree() + ta->termsOfService() + ta->agreeAnd() + ta->privacyPolicy() + ta->agreeSuffix();
    EXPECT_EQ(line, s(u"தொடர்வதன் மூலம், சேவை விதிமுறைகள் மற்றும் தனியுரிமைக் கொள்கை ஆகியவற்றை ஏற்கிறேன்"));
}

// Tamil script with ASCII digits and no invisible characters; Latin letters only in the kept names.
TEST(TamilCatalogue, TextsFollowTamilScriptRules)
{
    const auto ta = lookupAppLocalizations({"ta"});
    // U+0BE6 to U+0BEF are the Tamil digits. The doubled backslash leaves one for the regular
    // expression, which reads \x{...} as a code point.
    const QRegularExpression tamilDigit(QStringLiteral("[\\x{0BE6}-\\x{0BEF}]"));
    // Covers no-break space, soft hyphen, the zero-width characters with the direction marks, word
    // joiner and byte order mark. Zero-width joiner and non-joiner fall within the range, so Tamil
    // texts may use neither.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{00AD}\\x{200B}-\\x{200F}\\x{2060}\\x{FEFF}]"));
    // A case ending follows a Latin word after a hyphen or a blank, never glued to it.
    const QRegularExpression latinTouchesTamil(QStringLiteral("[A-Za-z][\\x{0B80}-\\x{0BFF}]"));
    // Each entry pairs a key with a function that produces its text from a catalogue. The checks
    // inside do not stop the loop, so one run reports every offending key by name.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*ta);
        EXPECT_FALSE(text.contains(tamilDigit)) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        // Matches a Latin letter directly followed by a Tamil character: "Wallet-இல்" passes, but
        // the same word without its hyphen fails. Tamil directly followed by Latin is not matched
        // by this pattern.
        EXPECT_FALSE(text.contains(latinTouchesTamil)) << call.key;
    }
    // Adding lists creates new ones, so the allowances for "Stripe Price" and "PC" stay local to
    // this call and do not leak into other catalogues' tests.
    test::expectLatinOnlyInNames(*ta, QStringList{"Stripe Price"} + test::kLatinPhrases,
                                 test::kLatinNames + QStringList{"PC"});
    EXPECT_EQ(ta->passes(), s(u"பாஸ்கள்"));
    EXPECT_EQ(ta->unfreeze(), s(u"நிறுத்திவைப்பை நீக்கு"));
    EXPECT_EQ(ta->networkClose(), s(u"மூடு"));
    EXPECT_EQ(ta->readerPassTypePriorityHint(),
              s(u"வரிசையை மாற்ற இழுக்கவும். மேலே உள்ள 2 மட்டும் Apple Wallet-இல் செயலில் இருக்கும் (Kestrune ஸ்லாட் "
                u"வரம்பு). Google Wallet எல்லாவற்றையும் பயன்படுத்தும்."));
    EXPECT_TRUE(ta->updateManualDownloadHint().startsWith(s(u"சமீபத்திய பதிப்பை ")));
    // Start and end are checked separately, which leaves the middle of the sentence free. The
    // blank at the front of this ending keeps it apart from the text before it.
    EXPECT_TRUE(ta->updateManualDownloadHint().endsWith(s(u" இலிருந்தும் பதிவிறக்கலாம்")));
    EXPECT_EQ(ta->networkImportanceInfo().count(u'\n'), 3);
    // section with start 2 returns everything from the third line to the end, so an extra fourth
    // line would fail as well.
    EXPECT_EQ(ta->stornoWarning().section(u'\n', 2), s(u"• இந்தச் செயலைச் செயல்தவிர்க்க முடியாது"));
    EXPECT_EQ(ta->networkTimeAgoSeconds(30), s(u"30 வி. முன்பு"));
}

TEST(TamilCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto ta = lookupAppLocalizations({"ta"});
    // The key agreeSuffix is absent because the Tamil consent sentence ends with a verb there.
    // Entries are keys whose Tamil text equals the English one, names and formats among them.
    const std::set<std::string> asEnglish{
        "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "slovenian", "smsChannel", "stripeConnect", "vat", "viber", "whatsapp",
        "wizardAiWalletLabel", "dateRange", "planDurationLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*ta, asEnglish);
}

} // namespace
} // namespace merovin
