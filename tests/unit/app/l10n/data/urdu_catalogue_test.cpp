/*
 * Checks the Urdu catalogue's plural forms, word order and wording, and its right-to-left
 * direction, invisible characters and punctuation. Most texts pass through test::written before
 * they are compared, so the literals here are in the form which that helper returns. One test
 * walks the whole accessor list instead of naming keys, so it covers whatever that list holds. The
 * tests only read the catalogue and depend on no order.
 */
#include <gtest/gtest.h>

#include <QVariant>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "app/l10n/locale_resolution.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// The form goes by the whole number, not by its last digit, so 21 is plural like 2. The link count
// also has a wording of its own at 0, with no digit in it.
TEST(UrduCatalogue, OneIsTheOnlyCountWithItsOwnForm)
{
    const auto ur = lookupAppLocalizations({"ur"});
    ASSERT_EQ(ur->localeName(), "ur");
    // With 1 the reward text changes both noun and verb, from "انعامات" and "ہیں" to "انعام" and
    // "ہے". The word for day is the same at all counts, so that column shows only the number. -3
    // checks that a negative count takes the plural and keeps its sign.
    test::expectPluralTable(
        {
            {"terminalCount", [&](qint64 n) { return ur->terminalCount(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return ur->reviewBackLinksCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return ur->stampRewardsToRedeem(n); }},
            {"daysLeft", [&](qint64 n) { return ur->daysLeft(n); }},
        },
        {
            {0, {u"0 ٹرمینلز", u"کوئی لنک شامل نہیں", u"0 انعامات حاصل کرنا باقی ہیں", u"0 دن باقی"}},
            {1, {u"1 ٹرمینل", u"1 لنک", u"1 انعام حاصل کرنا باقی ہے", u"1 دن باقی"}},
            {2, {u"2 ٹرمینلز", u"2 لنکس", u"2 انعامات حاصل کرنا باقی ہیں", u"2 دن باقی"}},
            {5, {u"5 ٹرمینلز", u"5 لنکس", u"5 انعامات حاصل کرنا باقی ہیں", u"5 دن باقی"}},
            {21, {u"21 ٹرمینلز", u"21 لنکس", u"21 انعامات حاصل کرنا باقی ہیں", u"21 دن باقی"}},
            {22, {u"22 ٹرمینلز", u"22 لنکس", u"22 انعامات حاصل کرنا باقی ہیں", u"22 دن باقی"}},
            {-3, {u"-3 ٹرمینلز", u"-3 لنکس", u"-3 انعامات حاصل کرنا باقی ہیں", u"-3 دن باقی"}},
            {1000000, {u"1000000 ٹرمینلز", u"1000000 لنکس", u"1000000 انعامات حاصل کرنا باقی ہیں", u"1000000 دن باقی"}},
        });
    // Every caller passes 3; the text always states 3.
    EXPECT_EQ(test::written(ur->testPhoneMaxNumbers(1)), s(u"زیادہ سے زیادہ 3 نمبر"));
    EXPECT_EQ(test::written(ur->testPhoneMaxNumbers(3)), s(u"زیادہ سے زیادہ 3 نمبر"));
    // A thousand is written without a grouping separator.
    EXPECT_EQ(test::written(ur->permissionsCount(1000)), s(u"1000 اجازتیں"));
}

// The literals are stored in logical order, the order in which the text is read. An editor that
// applies the bidirectional rules may show numbers and Latin names elsewhere on the line, so go by
// the order of the characters, not by how the line looks.
TEST(UrduCatalogue, ArgumentsStandInUrduWordOrderAndTheCountChoosesTheForm)
{
    const auto ur = lookupAppLocalizations({"ur"});
    // The call gives 3 and then 10, but the Urdu phrase names the total first: "10 میں سے 3". The
    // next two messages turn their numbers round in the same way.
    EXPECT_EQ(test::written(ur->activeTemplatesCount(3, 10)), s(u"10 میں سے 3 فعال"));
    EXPECT_EQ(test::written(ur->stampProgress(4, 10)), s(u"10 میں سے 4 اسٹامپ"));
    EXPECT_EQ(test::written(ur->loadMoreSessions(20, 75)), s(u"مزید سیشن لوڈ کریں (75 میں سے 20)"));
    // "وزٹ" is the same for 1 and 7 visits, and the period, made by the inner call, comes before
    // the count.
    EXPECT_EQ(test::written(ur->visitsIn(1, ur->visitsPeriodDays(30))), s(u"30 دن میں 1 وزٹ"));
    EXPECT_EQ(test::written(ur->visitsIn(7, ur->visitsPeriodDays(30))), s(u"30 دن میں 7 وزٹ"));
    // Here the noun is a different word for one and for many: "شخص" at 1 and "افراد" at 40.
    EXPECT_EQ(test::written(ur->audienceSummaryWithCount(s(u"تمام اراکین"), 1)), s(u"تمام اراکین · ~1 شخص"));
    EXPECT_EQ(test::written(ur->audienceSummaryWithCount(s(u"تمام اراکین"), 40)), s(u"تمام اراکین · ~40 افراد"));
    EXPECT_EQ(test::written(ur->audienceSummaryNotEstimated(QStringLiteral("VIP"))),
              s(u"VIP · حسبِ ضرورت اصولوں کے لیے تعداد کا اندازہ نہیں لگایا گیا"));
    // The count changes two words at once, "تصویر ملی" for 1 and "تصاویر ملیں" for 5, and the
    // sentence ends with the Urdu full stop.
    EXPECT_EQ(test::written(ur->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 1)),
              s(u"Cafe Roma — کام کے لیے 1 تصویر ملی۔"));
    EXPECT_EQ(test::written(ur->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 5)),
              s(u"Cafe Roma — کام کے لیے 5 تصاویر ملیں۔"));
    // The colon after the operator comes from the message, not from the argument, and the operator
    // may be passed as a QVariant.
    EXPECT_EQ(test::written(ur->audienceClauseDaysAgo(s(u"آخری اسکین"), QVariant(s(u"سے پہلے")), 2)),
              s(u"آخری اسکین سے پہلے: 2 دن پہلے"));
    // The one mode argument appears twice, in the question and in the warning that follows it.
    EXPECT_EQ(test::written(ur->disconnectStripeConfirmation(s(u"ٹیسٹ"))),
              s(u"کیا آپ واقعی اپنا Stripe ٹیسٹ موڈ اکاؤنٹ منقطع کرنا چاہتے ہیں؟ دوبارہ منسلک کرنے تک آپ ٹیسٹ موڈ میں "
                u"ادائیگیاں وصول نہیں کر سکیں گے۔"));
    // The Latin name goes between plain double quotes unchanged, with no direction marks put
    // around it.
    EXPECT_EQ(test::written(ur->deleteCompanyConfirmation(QStringLiteral("Cafe Roma"))),
              s(u"کیا آپ واقعی \"Cafe Roma\" حذف کرنا چاہتے ہیں؟ یہ کارروائی واپس نہیں ہو سکتی اور اس سے متعلق تمام "
                u"ڈیٹا ہٹا دیا جائے گا۔"));
    EXPECT_EQ(test::written(ur->reportAiContentEmailBody(QVariant(QStringLiteral("2.4.1")), QStringLiteral("10:15"))),
              s(u"بتائیں کہ بنائے گئے ڈیزائن میں کیا غلط تھا:\n\n\nایپ ورژن: 2.4.1\nوقت: 10:15"));
    // An empty argument leaves the blank before it.
    EXPECT_EQ(test::written(ur->appVersion(QVariant(QString()))), s(u"ورژن "));
    // The argument does not appear in the result.
    EXPECT_EQ(test::written(ur->errorLoadingItemData(QStringLiteral("anything"))),
              s(u"رکن کا ڈیٹا لوڈ کرنے میں خرابی"));
    EXPECT_EQ(test::written(ur->checkOutConfirmationMessage()), s(u"کیا آپ واقعی چیک آؤٹ کرنا چاہتے ہیں؟"));
}

TEST(UrduCatalogue, QuotedTextsAndTheToolkitsLabels)
{
    const auto ur = lookupAppLocalizations({"ur"});
    // Both keys have one text. Only the left side goes through written(), so pass() must already
    // be in the form that it returns.
    EXPECT_EQ(test::written(ur->passes()), ur->pass());
    // The literal carries a short vowel sign below the alef; without it the comparison fails,
    // though the words look nearly alike.
    EXPECT_EQ(test::written(ur->checkIn()), s(u"چیک اِن"));
    EXPECT_EQ(test::written(ur->unfreeze()), s(u"بحال کریں"));
    EXPECT_EQ(test::written(ur->appMinimized()), s(u"Merovin ابھی بھی چل رہا ہے"));
    EXPECT_EQ(test::written(ur->stornoWarning()),
              s(u"• کارڈ سے ادائیگی ہونے پر رقم واپس کر دی جائے گی\n• منسوخی کی انوائس بنے گی\n"
                u"• یہ کارروائی واپس نہیں ہو سکتی"));
    // Three line feeds make four lines.
    EXPECT_EQ(ur->networkImportanceInfo().count(u'\n'), 3);
    // The blanks that end this literal and start the next one separate the address from the words
    // on both sides.
    EXPECT_TRUE(ur->updateManualDownloadHint().startsWith(s(u"آپ تازہ ترین ورژن ")));
    EXPECT_TRUE(ur->updateManualDownloadHint().endsWith(s(u" سے بھی ڈاؤن لوڈ کر سکتے ہیں")));
    // Menu paths: the leftwards arrow in Urdu order, and the English separator kept.
    EXPECT_TRUE(ur->noStripeAccountsConnected().contains(s(u"ترتیبات ← کمپنیاں")));
    EXPECT_TRUE(ur->startupDisabledInWindows().contains(s(u"ترتیبات › ایپس › اسٹارٹ اپ")));
    // The two cancel keys are tied together and have to be reworded as a pair.
    EXPECT_EQ(test::written(ur->editMemberCancel()), ur->designerCancel());
    EXPECT_EQ(test::written(ur->editMemberSave()), s(u"محفوظ کریں"));
    // Tuesday's initial is the Arabic post-meridiem abbreviation; Thursday and Friday share one letter.
    EXPECT_EQ(test::written(ur->triggerWeekdayInitialTue()), s(u"م"));
    EXPECT_EQ(test::written(ur->triggerWeekdayInitialThu()), ur->triggerWeekdayInitialFri());
    EXPECT_EQ(test::written(ur->triggerWeekdayInitialSun()), s(u"ا"));
}

TEST(UrduCatalogue, RightToLeftWithoutInvisibleMarksAndWithUrduPunctuation)
{
    // Direction follows from the language: a region such as IN must not change it.
    EXPECT_TRUE(isRightToLeft({"ur"}));
    EXPECT_TRUE(isRightToLeft({"ur", "", "IN"}));
    const auto ur = lookupAppLocalizations({"ur"});
    // A left-to-right mark keeps a file extension's dot and a web address's ending in place.
    const std::set<std::string> ltrMarked{"certificateFile", "uploadCertificateDescription", "enrollUrlHint",
                                          "enrollLinkHint", "enrollProgramUrlHint"};
    // Used as a set of characters, not as a text: the loop below takes them one at a time. It
    // holds zero-width characters, direction marks, embeddings and isolates, the no-break space
    // and the byte order mark, none of which can be told by eye in a string.
    const QString invisible = s(u"\u200B\u200C\u200D\u200E\u200F\u061C\u00A0\u202A\u202B\u202C\u202D\u202E\u2066"
                                u"\u2067\u2068\u2069\uFEFF");
    // The texts are checked with their sample arguments filled in, so those arguments have to keep
    // the rules below too.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = test::written(call.call(*ur));
        // Listed keys lose U+200E alone, so any other invisible character in them still fails.
        // remove() changes the string it is called on, so it works on a copy and leaves the text
        // whole for the checks below.
        const QString unmarked = ltrMarked.count(call.key) ? QString(text).remove(QChar(0x200E)) : text;
        // The code point is printed in hex, as in "U+200c", because the character itself would not
        // be seen in the message.
        for (const QChar c : invisible)
            EXPECT_FALSE(unmarked.contains(c)) << call.key << " U+" << QString::number(c.unicode(), 16).toStdString();
        // Neither the Arabic-Indic digits nor the extended set used for Urdu may appear; numbers
        // are in ASCII digits.
        for (const QChar c : text) {
            EXPECT_FALSE((c >= u'\u0660' && c <= u'\u0669') || (c >= u'\u06F0' && c <= u'\u06F9')) << call.key;
            // Urdu has its own comma, question mark and semicolon, so the ASCII ones are refused.
            // For percent it is the other way round: U+066A is the Arabic sign, and the ASCII one
            // is allowed.
            EXPECT_FALSE(c == u',' || c == u'?' || c == u';' || c == u'\u066A') << call.key;
        }
        // Three full stops are refused; the single ellipsis character would pass.
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << call.key;
    }
    // Names and phrases that are added for Urdu go into new lists; the shared ones do not change.
    test::expectLatinOnlyInNames(*ur, QStringList{"Stripe Price"} + test::kLatinPhrases,
                                 test::kLatinNames + QStringList{"PC"});
}

TEST(UrduCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto ur = lookupAppLocalizations({"ur"});
    // The enrolment hint keys exempted above for their left-to-right mark are absent here, since a
    // mark that cannot be seen is enough to make a text differ from the English one. Taking the
    // mark out may mean listing them.
    const std::set<std::string> asEnglish{"agreeSuffix",
                                          "aiInstagram",
                                          "audienceFieldWallet",
                                          "barcodeAztec",
                                          "barcodeCode128",
                                          "barcodePdf417",
                                          "cameraHd",
                                          "contentDeepLinkHint",
                                          "croatian",
                                          "dateRange",
                                          "english",
                                          "loyaltyAnalyticsSegmentVip",
                                          "nfc",
                                          "planDurationLabel",
                                          "slovenian",
                                          "smsChannel",
                                          "stripeConnect",
                                          "vat",
                                          "viber",
                                          "whatsapp",
                                          "wizardAiUrlHint",
                                          "wizardAiWalletLabel",
                                          "wizardUploadErrorWithDetail"};
    test::expectOnlyListedKeysReadAsInEnglish(*ur, asEnglish);
    // The five pieces are joined with nothing between them, so the blanks and the colon must be
    // part of the pieces.
    EXPECT_EQ(test::written(ur->byContinuingAgree() + ur->termsOfService() + ur->agreeAnd() + ur->privacyPolicy() +
                            ur->agreeSuffix()),
              s(u"جاری رکھ کر آپ ان سے اتفاق کرتے ہیں: شرائطِ خدمات اور رازداری کی پالیسی"));
}

} // namespace
} // namespace merovin
