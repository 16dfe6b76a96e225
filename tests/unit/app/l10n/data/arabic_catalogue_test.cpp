#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

TEST(ArabicCatalogue, DaysLeftAgreesWithTheCount)
{
    const auto ar = lookupAppLocalizations({"ar"});
    ASSERT_EQ(ar->localeName(), "ar");
    test::expectPluralTable(
        {
            {"daysLeft", [&](qint64 n) { return ar->daysLeft(n); }},
        },
        {
            {0, {u"لم يتبقَّ أي يوم"}},
            {1, {u"يتبقى يوم واحد"}},
            {2, {u"يتبقى يومان"}},
            {3, {u"يتبقى 3 أيام"}},
            {10, {u"يتبقى 10 أيام"}},
            {11, {u"يتبقى 11 يومًا"}},
            {99, {u"يتبقى 99 يومًا"}},
            {100, {u"يتبقى 100 يوم"}},
            {101, {u"يتبقى 101 يوم"}},
            {102, {u"يتبقى 102 يوم"}},
            {103, {u"يتبقى 103 أيام"}},
            {111, {u"يتبقى 111 يومًا"}},
            {1000000, {u"يتبقى 1000000 يوم"}},
        });
}

TEST(ArabicCatalogue, MessagesPluralOnlyInArabicAndFormsThatFallBack)
{
    const auto ar = lookupAppLocalizations({"ar"});
    // Only few, many and other: 0 and 1 take other, 2 falls back to few.
    test::expectPluralTable(
        {
            {"loyaltyAnalyticsAtRiskAfter", [&](qint64 n) { return ar->loyaltyAnalyticsAtRiskAfter(n); }},
        },
        {
            {0, {u"لا زيارة منذ 0+ يوم"}},
            {1, {u"لا زيارة منذ 1+ يوم"}},
            {2, {u"لا زيارة منذ 2+ أيام"}},
            {7, {u"لا زيارة منذ 7+ أيام"}},
            {30, {u"لا زيارة منذ 30+ يومًا"}},
            {100, {u"لا زيارة منذ 100+ يوم"}},
        });
    EXPECT_EQ(test::written(ar->loyaltyAnalyticsRangeDays(0)), s(u"0 يوم"));
    EXPECT_EQ(test::written(ar->loyaltyAnalyticsRangeDays(2)), s(u"يومان"));
    EXPECT_EQ(test::written(ar->loyaltyAnalyticsRangeDays(30)), s(u"30 يومًا"));
    // Every caller passes 3, which is the few form.
    EXPECT_EQ(test::written(ar->testPhoneMaxNumbers(3)), s(u"3 أرقام كحد أقصى"));
    EXPECT_EQ(test::written(ar->terminalCount(0)), s(u"لا توجد أجهزة طرفية"));
    EXPECT_EQ(test::written(ar->terminalCount(16)), s(u"16 جهازًا طرفيًا"));
}

TEST(ArabicCatalogue, MessagesWithSeveralArgumentsKeepEveryArgumentInEveryForm)
{
    const auto ar = lookupAppLocalizations({"ar"});
    EXPECT_EQ(test::written(ar->stampProgress(12, 20)), s(u"12 من 20 ختمًا"));
    EXPECT_EQ(test::written(ar->audienceSummaryWithCount(s(u"كل الأعضاء"), 2)), s(u"كل الأعضاء · ~شخصان"));
    EXPECT_EQ(test::written(ar->audienceSummaryWithCount(s(u"كل الأعضاء"), 40)), s(u"كل الأعضاء · ~40 شخصًا"));
    EXPECT_EQ(test::written(ar->visitsIn(2, ar->visitsPeriodDays(30))), s(u"زيارتان خلال 30 يومًا"));
    EXPECT_EQ(test::written(ar->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 1)),
              s(u"Cafe Roma — تم العثور على صورة واحدة للعمل عليها."));
    EXPECT_EQ(test::written(ar->wizardAiFoundImages(QStringLiteral("Cafe Roma"), 5)),
              s(u"Cafe Roma — تم العثور على 5 صور للعمل عليها."));
    EXPECT_EQ(test::written(ar->audienceClauseDaysAgo(s(u"آخر مسح"), QVariant(s(u"قبل")), 1)),
              s(u"آخر مسح قبل تاريخ مضى عليه يوم واحد"));
    EXPECT_EQ(test::written(ar->loyaltyAnalyticsSlot(s(u"الاثنين"), 9, 12)), s(u"الاثنين من 9 إلى 12"));
    EXPECT_EQ(test::written(ar->campaignSummaryDaysBeforeExpiry(5)), s(u"قبل انتهاء الصلاحية بـ5 أيام"));
    // The argument is not shown; the text names the member in its own word.
    EXPECT_EQ(test::written(ar->errorLoadingItemData(QStringLiteral("anything"))), s(u"خطأ في تحميل بيانات العضو"));
}

TEST(ArabicCatalogue, DirectionMarksStandOnlyBesideFileExtensionsAndTheWebAddressHint)
{
    const auto ar = lookupAppLocalizations({"ar"});
    EXPECT_EQ(test::written(ar->certificateFile()), s(u"ملف الشهادة (\u200E.p12/.pfx)"));
    EXPECT_TRUE(ar->uploadCertificateDescription().contains(s(u"شهادة \u200E.p12 الخاصة")));
    EXPECT_EQ(test::written(ar->enrollUrlHint()), s(u"https://…\u200E"));
    const std::set<std::string> marked{"certificateFile", "uploadCertificateDescription", "enrollUrlHint",
                                       "enrollLinkHint", "enrollProgramUrlHint"};
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = test::written(call.call(*ar));
        const bool hasMark = text.contains(u'\u200E') || text.contains(u'\u200F') || text.contains(u'\u061C');
        EXPECT_EQ(hasMark, marked.count(call.key) == 1) << call.key;
        EXPECT_FALSE(text.contains(u',') || text.contains(u'?') || text.contains(u';')) << call.key;
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << call.key;
        EXPECT_FALSE(text.contains(u'\u00A0')) << call.key;
    }
}

TEST(ArabicCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto ar = lookupAppLocalizations({"ar"});
    const std::set<std::string> asEnglish{"agreeSuffix",
                                          "aiInstagram",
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
                                          "viber",
                                          "whatsapp",
                                          "wizardAiUrlHint",
                                          "wizardUploadErrorWithDetail"};
    test::expectOnlyListedKeysReadAsInEnglish(*ar, asEnglish);
    // The consent line joins five keys into one sentence.
    EXPECT_EQ(test::written(ar->byContinuingAgree() + ar->termsOfService() + ar->agreeAnd() + ar->privacyPolicy() +
                            ar->agreeSuffix()),
              s(u"بالمتابعة، فإنك توافق على شروط الخدمة وسياسة الخصوصية"));
}

} // namespace
} // namespace merovin
