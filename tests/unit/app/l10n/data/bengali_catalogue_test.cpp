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

TEST(BengaliCatalogue, EveryRegionGetsTheBengaliCatalogue)
{
    for (const AppLocale& locale : {AppLocale{"bn"}, AppLocale{"bn", {}, "BD"}, AppLocale{"bn", {}, "IN"}}) {
        const auto bn = lookupAppLocalizations(locale);
        EXPECT_EQ(bn->localeName(), "bn") << locale.name().toStdString();
        EXPECT_EQ(bn->terminalCount(2), s(u"2টি টার্মিনাল")) << locale.name().toStdString();
    }
}

// 0 and 1 take the one form, every other count the other form; both read the same, so only the number changes.
TEST(BengaliCatalogue, CountsChangeOnlyTheNumber)
{
    const auto bn = lookupAppLocalizations({"bn"});
    test::expectPluralTable(
        {
            {"terminalCount", [&](qint64 n) { return bn->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return bn->daysLeft(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return bn->loyaltyAnalyticsVisitCount(n); }},
            {"audienceRuleCount", [&](qint64 n) { return bn->audienceRuleCount(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return bn->wizardAiPagesAvailable(n); }},
        },
        {
            {0, {u"0টি টার্মিনাল", u"0 দিন বাকি", u"0টি ভিজিট", u"0টি প্রাপক নিয়ম", u"0টি পেজ পাওয়া যাচ্ছে"}},
            {1, {u"1টি টার্মিনাল", u"1 দিন বাকি", u"1টি ভিজিট", u"1টি প্রাপক নিয়ম", u"1টি পেজ পাওয়া যাচ্ছে"}},
            {2, {u"2টি টার্মিনাল", u"2 দিন বাকি", u"2টি ভিজিট", u"2টি প্রাপক নিয়ম", u"2টি পেজ পাওয়া যাচ্ছে"}},
            {5, {u"5টি টার্মিনাল", u"5 দিন বাকি", u"5টি ভিজিট", u"5টি প্রাপক নিয়ম", u"5টি পেজ পাওয়া যাচ্ছে"}},
            {21, {u"21টি টার্মিনাল", u"21 দিন বাকি", u"21টি ভিজিট", u"21টি প্রাপক নিয়ম", u"21টি পেজ পাওয়া যাচ্ছে"}},
            {1200,
             {u"1200টি টার্মিনাল", u"1200 দিন বাকি", u"1200টি ভিজিট", u"1200টি প্রাপক নিয়ম", u"1200টি পেজ পাওয়া যাচ্ছে"}},
            {-1, {u"-1টি টার্মিনাল", u"-1 দিন বাকি", u"-1টি ভিজিট", u"-1টি প্রাপক নিয়ম", u"-1টি পেজ পাওয়া যাচ্ছে"}},
        });
    // Only the links message has a zero form; the one form shows the count, not a fixed word.
    EXPECT_EQ(bn->reviewBackLinksCount(0), s(u"কোনো লিংক যোগ করা হয়নি"));
    EXPECT_EQ(bn->reviewBackLinksCount(1), s(u"1টি লিংক"));
    EXPECT_EQ(bn->reviewBackLinksCount(5), s(u"5টি লিংক"));
    EXPECT_EQ(bn->expiredDaysAgo(0), s(u"0 দিন আগে মেয়াদ শেষ হয়েছে"));
    EXPECT_EQ(bn->stampRewardsToRedeem(1), s(u"রিডিম করার জন্য 1টি পুরস্কার বাকি"));
    EXPECT_EQ(bn->campaignSummaryDaysBeforeExpiry(1), s(u"মেয়াদ শেষের 1 দিন আগে"));
    EXPECT_EQ(bn->testPhoneMaxNumbers(3), s(u"সর্বোচ্চ 3টি নম্বর"));
}

// Bengali word order: the whole before its part, the span before the count, the comparison word last.
TEST(BengaliCatalogue, ArgumentsStandWhereBengaliPutsThem)
{
    const auto bn = lookupAppLocalizations({"bn"});
    EXPECT_EQ(bn->activeTemplatesCount(3, 5), s(u"5টির মধ্যে 3টি সক্রিয়"));
    EXPECT_EQ(bn->stampProgress(4, 10), s(u"10টির মধ্যে 4টি স্ট্যাম্প"));
    EXPECT_EQ(bn->loadMoreSessions(20, 57), s(u"আরও সেশন লোড করুন (57-এর মধ্যে 20)"));
    EXPECT_EQ(bn->visitsIn(2, bn->visitsPeriodDays(30)), s(u"30 দিন-এর মধ্যে 2 ভিজিট"));
    EXPECT_EQ(bn->visitsIn(1, bn->visitsPeriodDays(7)), s(u"7 দিন-এর মধ্যে 1 ভিজিট"));
    EXPECT_EQ(bn->audienceClausePoints(QVariant(s(u"বা তার বেশি")), QStringLiteral("100")),
              s(u"পয়েন্ট 100 বা তার বেশি"));
    EXPECT_EQ(bn->audienceClauseDaysFromNow(s(u"মেয়াদ শেষের তারিখ"), QVariant(bn->audienceOpOnOrBefore()), 7),
              s(u"মেয়াদ শেষের তারিখ আজ থেকে 7 দিন পরের তারিখ বা তার আগে"));
    EXPECT_EQ(bn->audienceClauseDaysAgo(bn->audienceFieldLastScan(), QVariant(bn->audienceOpBefore()), 1),
              s(u"শেষ স্ক্যান আজ থেকে 1 দিন আগের তারিখ এর আগে"));
    EXPECT_EQ(bn->audienceSummaryWithCount(bn->audienceAllMembers(), 40), s(u"সব সদস্য · ~40 জন"));
    EXPECT_EQ(bn->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 1), s(u"Cafe Roma — কাজের জন্য 1টি ছবি পাওয়া গেছে।"));
    EXPECT_EQ(bn->loyaltyAnalyticsSlot(s(u"সোম"), 9, 12), s(u"সোম 9–12টা"));
    EXPECT_EQ(bn->durationHoursMinutes(2, 5), s(u"2 ঘ. 5 মি."));
    EXPECT_EQ(bn->campaignSummaryMonthly(15, QStringLiteral("09:00")), s(u"প্রতি মাসের 15 তারিখে 09:00-এ"));
    EXPECT_EQ(bn->deleteMemberConfirmation(QStringLiteral("Ana")),
              s(u"আপনি কি নিশ্চিত যে Ana-কে মুছে ফেলতে চান? এটি আর ফেরানো যাবে না এবং এর সঙ্গে যুক্ত সব পাস মুছে যাবে।"));
    EXPECT_TRUE(bn->deleteCompanyConfirmation(QStringLiteral("Acme")).startsWith(s(u"আপনি কি নিশ্চিত যে \"Acme\" ")));
    EXPECT_TRUE(bn->deleteLocationConfirmation(QStringLiteral("Mitte")).startsWith(s(u"আপনি কি নিশ্চিত যে 'Mitte' ")));
    // The fixed zero is written in the same digits as the inserted count.
    EXPECT_EQ(bn->initialArrivalsHint(8), s(u"ইতিমধ্যে ব্যবহৃত আগমন (0 - 8)"));
    for (const QString& item : {QStringLiteral("member"), QStringLiteral("anything")})
        EXPECT_EQ(bn->errorLoadingItemData(item), s(u"সদস্যের ডেটা লোড করতে সমস্যা"));
    EXPECT_EQ(bn->checkOutConfirmationMessage(), s(u"আপনি কি নিশ্চিত যে চেক আউট করতে চান?"));
}

TEST(BengaliCatalogue, ConsentLineEndsWithTheVerbAndNoDanda)
{
    const auto bn = lookupAppLocalizations({"bn"});
    const QString line =
        bn->byContinuingAgree() + bn->termsOfService() + bn->agreeAnd() + bn->privacyPolicy() + bn->agreeSuffix();
    EXPECT_EQ(line, s(u"চালিয়ে গেলে আপনি পরিষেবার শর্তাবলি ও গোপনীয়তা নীতি মেনে চলতে সম্মত"));
    EXPECT_EQ(bn->enrollConsentHint(), s(u"নিবন্ধন করুন-এ ক্লিক করে আপনি এগুলোতে সম্মত হচ্ছেন:"));
    EXPECT_TRUE(bn->enrollConsentHint().startsWith(bn->enrollFormButton() + u'-'));
}

// Script rules over every text: NFC with the nukta as its own code point, the danda where English has a full stop,
// Bengali digits in fixed texts, the English ellipsis form, no apostrophes and no invisible characters.
TEST(BengaliCatalogue, EveryTextFollowsTheScriptRules)
{
    const auto bn = lookupAppLocalizations({"bn"});
    const auto en = lookupAppLocalizations({"en"});
    const std::set<std::string> asciiDigits{"barcodeCode128",
                                            "barcodePdf417",
                                            "certificateFile",
                                            "hasVtap100ProReader",
                                            "hasVtap100ProReaderDescription",
                                            "initialArrivalsHint",
                                            "uploadCertificateDescription",
                                            "vatRangeError"};
    const std::set<std::string> singleQuotes{"deleteLocationConfirmation", "deleteMembershipPlanConfirmation"};
    const QRegularExpression asciiDigit(QStringLiteral("[0-9]"));
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2009}\\x{202F}]"));
    const QRegularExpression precomposedNukta(QStringLiteral("[\\x{09DC}\\x{09DD}\\x{09DF}]"));
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*bn);
        const QString english = call.call(*en);
        QString fixed = text;
        for (const QString& argument : call.shownArguments)
            fixed.remove(argument);
        EXPECT_EQ(text, text.normalized(QString::NormalizationForm_C)) << call.key;
        EXPECT_FALSE(text.contains(precomposedNukta)) << call.key;
        // The phone limit shows its count although callers may leave it out of the text.
        if (call.key != std::string("testPhoneMaxNumbers")) {
            EXPECT_EQ(fixed.contains(asciiDigit), asciiDigits.count(call.key) == 1) << call.key;
        }
        EXPECT_EQ(text.contains(u'\''), singleQuotes.count(call.key) == 1) << call.key;
        EXPECT_FALSE(text.contains(u'\u2019')) << call.key;
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_EQ(text.contains(u'\u2026'), english.contains(u'\u2026')) << call.key;
        EXPECT_EQ(text.contains(QStringLiteral("...")), english.contains(QStringLiteral("..."))) << call.key;
        EXPECT_EQ(text.count(u'?'), english.count(u'?')) << call.key;
        const bool englishSentence = english.endsWith(u'.') && !english.endsWith(QStringLiteral("..."));
        EXPECT_EQ(text.endsWith(u'\u0964'), englishSentence) << call.key;
    }
    EXPECT_EQ(bn->last7Days(), s(u"গত ৭ দিন"));
    EXPECT_EQ(bn->vatRangeError(), s(u"0 থেকে 100-এর মধ্যে একটি মান লিখুন"));
    EXPECT_EQ(bn->welcomePassLoyaltyHolder(), s(u"এম. চৌধুরী"));
}

// Latin script stays only for names and abbreviations; any other Latin word is an English text left untranslated.
TEST(BengaliCatalogue, LatinScriptOnlyForNamesAndAbbreviations)
{
    const auto bn = lookupAppLocalizations({"bn"});
    test::expectLatinOnlyInNames(*bn, test::kLatinPhrases + QStringList{QStringLiteral("Stripe Price")},
                                 test::kLatinNames);
}

TEST(BengaliCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto bn = lookupAppLocalizations({"bn"});
    const std::set<std::string> asEnglish{
        "aiInstagram", "audienceFieldWallet", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "dateRange", "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
        "loyaltyAnalyticsWallet", "nfc", "planDurationLabel", "slovenian", "smsChannel", "stripeConnect", "vat",
        "viber", "whatsapp", "wizardAiUrlHint", "wizardAiWalletLabel", "wizardUploadErrorWithDetail",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*bn, asEnglish);
}

TEST(BengaliCatalogue, LabelsThatDifferWhereEnglishRepeats)
{
    const auto bn = lookupAppLocalizations({"bn"});
    EXPECT_NE(bn->triggerWeekdayInitialSat(), bn->triggerWeekdayInitialSun());
    EXPECT_NE(bn->triggerWeekdayInitialTue(), bn->triggerWeekdayInitialThu());
    for (const QString& cancel : {bn->cancel(), bn->dialogCancel(), bn->editMemberCancel()})
        EXPECT_EQ(cancel, s(u"বাতিল"));
    EXPECT_EQ(bn->startDate(), bn->startDateLabel());
    EXPECT_EQ(bn->save(), bn->editMemberSave());
}

} // namespace
} // namespace merovin
