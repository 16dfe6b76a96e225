/*
 * Verifies the Thai catalogue, where a noun does not change with its count, by comparing accessor
 * results with literal texts. The tests move from counts to argument order, then to empty or
 * ignored arguments and to pairs of keys that must agree. Some expectations feed one accessor's
 * text into another, so a change to a short label can also fail the test of a longer sentence. A
 * scan over l10n::accessorCalls applies the writing rules to every listed message. Each test looks
 * up the catalogue anew and can run alone.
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

// Thai puts every count in other; only the link count's zero form and the reward count's one form win, for 0 and 1.
TEST(ThaiCatalogue, EveryCountTakesTheOtherTextButTheExactForms)
{
    // Asking for region TH must give the catalogue that calls itself "th"; the assertion stops the
    // test if another one comes back.
    const auto th = lookupAppLocalizations({"th", {}, "TH"});
    ASSERT_EQ(th->localeName(), "th");
    // Columns follow the order of the accessors. From row 1 on, a column changes in its number
    // alone, as in "เทอร์มินัล 2 เครื่อง" and "เทอร์มินัล 5 เครื่อง", where the count stands
    // between noun and counting word. The reward form for 1 reads like the general one, so a
    // difference between the two forms would show up in row 1.
    test::expectPluralTable(
        {
            {"reviewBackLinksCount", [&](qint64 n) { return th->reviewBackLinksCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return th->stampRewardsToRedeem(n); }},
            {"terminalCount", [&](qint64 n) { return th->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return th->daysLeft(n); }},
            {"loyaltyAnalyticsVisitCount", [&](qint64 n) { return th->loyaltyAnalyticsVisitCount(n); }},
            {"audienceRuleCount", [&](qint64 n) { return th->audienceRuleCount(n); }},
        },
        {
            {0,
             {u"ยังไม่ได้เพิ่มลิงก์", u"มีรางวัลรอแลก 0 รางวัล", u"เทอร์มินัล 0 เครื่อง", u"เหลืออีก 0 วัน", u"0 ครั้ง",
              u"กฎกลุ่มเป้าหมาย 0 ข้อ"}},
            {1, {u"1 ลิงก์", u"มีรางวัลรอแลก 1 รางวัล", u"เทอร์มินัล 1 เครื่อง", u"เหลืออีก 1 วัน", u"1 ครั้ง", u"กฎกลุ่มเป้าหมาย 1 ข้อ"}},
            {2, {u"2 ลิงก์", u"มีรางวัลรอแลก 2 รางวัล", u"เทอร์มินัล 2 เครื่อง", u"เหลืออีก 2 วัน", u"2 ครั้ง", u"กฎกลุ่มเป้าหมาย 2 ข้อ"}},
            {5, {u"5 ลิงก์", u"มีรางวัลรอแลก 5 รางวัล", u"เทอร์มินัล 5 เครื่อง", u"เหลืออีก 5 วัน", u"5 ครั้ง", u"กฎกลุ่มเป้าหมาย 5 ข้อ"}},
            {21,
             {u"21 ลิงก์", u"มีรางวัลรอแลก 21 รางวัล", u"เทอร์มินัล 21 เครื่อง", u"เหลืออีก 21 วัน", u"21 ครั้ง",
              u"กฎกลุ่มเป้าหมาย 21 ข้อ"}},
            {22,
             {u"22 ลิงก์", u"มีรางวัลรอแลก 22 รางวัล", u"เทอร์มินัล 22 เครื่อง", u"เหลืออีก 22 วัน", u"22 ครั้ง",
              u"กฎกลุ่มเป้าหมาย 22 ข้อ"}},
        });
    // The sign is kept, and no separate wording exists for a negative count.
    EXPECT_EQ(th->expiredDaysAgo(-3), s(u"หมดอายุเมื่อ -3 วันที่แล้ว"));
    // Seven digits come out without grouping separators.
    EXPECT_EQ(th->triggerDaysBefore(1000000), s(u"1000000 วันก่อน"));
    // The limit is written into the text, whatever the argument.
    for (const qint64 n : {0, 1, 3, 50})
        EXPECT_EQ(th->testPhoneMaxNumbers(n), s(u"สูงสุด 3 เบอร์")) << n;
}

// Arguments stand where Thai puts them; a count inside a sentence changes only its number.
TEST(ThaiCatalogue, MessagesPlaceTheirArgumentsInThaiOrder)
{
    const auto th = lookupAppLocalizations({"th"});
    // Thai names the part before the whole, so the numbers keep the order of the call: (3, 10)
    // reads "3 จาก 10".
    EXPECT_EQ(th->activeTemplatesCount(3, 10), s(u"ใช้งาน 3 จาก 10"));
    EXPECT_EQ(th->wizardStepOf(2, 5), s(u"ขั้นตอนที่ 2 จาก 5"));
    EXPECT_EQ(th->campaignSummaryMonthly(15, QStringLiteral("08:00")), s(u"ทุกเดือนวันที่ 15 เวลา 08:00"));
    // The inner call returns "30 วัน" first, and the outer one inserts it after the visits.
    EXPECT_EQ(th->visitsIn(1, th->visitsPeriodDays(30)), s(u"1 ครั้งใน 30 วัน"));
    // The label comes from the catalogue itself, so this line also fixes the wording of
    // audienceAllMembers; a failure may stem from either message.
    EXPECT_EQ(th->audienceSummaryWithCount(th->audienceAllMembers(), 1), s(u"สมาชิกทั้งหมด · ~1 คน"));
    EXPECT_EQ(th->wizardAiFoundImages(s(u"ร้านกาแฟ"), 1), s(u"ร้านกาแฟ — พบรูปภาพ 1 รูปที่นำมาใช้ได้"));
    EXPECT_EQ(th->wizardAiFoundImages(s(u"ร้านกาแฟ"), 7), s(u"ร้านกาแฟ — พบรูปภาพ 7 รูปที่นำมาใช้ได้"));
    // Field and operator are catalogue texts as well. The clause adds the blanks between them and
    // the counted phrase.
    EXPECT_EQ(th->audienceClauseDaysAgo(th->audienceFieldLastScan(), QVariant(th->audienceOpAtLeast()), 1),
              s(u"สแกนล่าสุด อย่างน้อย 1 วันที่แล้ว"));
    // The weekday initial leads, and the unit "น." follows the second hour once for the whole
    // range.
    EXPECT_EQ(th->loyaltyAnalyticsSlot(th->triggerWeekdayInitialFri(), 18, 20), s(u"ศ 18–20 น."));
    // Minutes are not padded: 5 stays "5" and does not become "05".
    EXPECT_EQ(th->durationHoursMinutes(1, 5), s(u"1 ชม. 5 นาที"));
    EXPECT_EQ(th->scanValidationFailedRepeatedly(3, QStringLiteral("timeout")),
              s(u"ตรวจสอบบัตรไม่สำเร็จ 3 ครั้งติดต่อกัน — กำลังเชื่อมต่อใหม่… (timeout)"));
    // One argument shown twice, the mode word joined to "โหมด" without a space.
    EXPECT_EQ(th->disconnectStripeConfirmation(th->stripeTestMode()),
              s(u"คุณแน่ใจหรือไม่ว่าต้องการยกเลิกการเชื่อมต่อบัญชี Stripe โหมดทดสอบ? "
                u"คุณจะรับชำระเงินในโหมดทดสอบไม่ได้จนกว่าจะเชื่อมต่อใหม่"));
    // Two empty lines separate the request from the version, and each argument follows its own
    // label.
    EXPECT_EQ(th->reportAiContentEmailBody(QVariant(QStringLiteral("2.4.1")), QStringLiteral("12:00")),
              s(u"อธิบายว่าการออกแบบที่สร้างขึ้นมีอะไรผิดพลาด:\n\n\nเวอร์ชันแอป: 2.4.1\nเวลา: 12:00"));
    // The double quotes belong to the message, not to the name. The expected text is split over
    // two literals that the compiler joins, so the blank before the second must stay in the first.
    EXPECT_EQ(th->deleteCompanyConfirmation(s(u"คอฟฟี่คลับ")),
              s(u"คุณแน่ใจหรือไม่ว่าต้องการลบ \"คอฟฟี่คลับ\"? การดำเนินการนี้ย้อนกลับไม่ได้ "
                u"และข้อมูลที่เกี่ยวข้องทั้งหมดจะถูกลบด้วย"));
}

// Empty arguments insert nothing, ignored arguments change nothing, and twin keys read alike.
TEST(ThaiCatalogue, EmptyAndIgnoredArgumentsKeepTheLiteralText)
{
    const auto th = lookupAppLocalizations({"th"});
    // The argument follows "โหมด" directly, so an empty one leaves no blank at the end.
    EXPECT_EQ(th->connectStripeMode(QString()), s(u"เชื่อมต่อ Stripe โหมด"));
    EXPECT_EQ(th->connectStripeMode(th->stripeLiveMode()), s(u"เชื่อมต่อ Stripe โหมดใช้งานจริง"));
    EXPECT_EQ(th->editMemberFieldRequired(QVariant(QString())), s(u"ต้องระบุ"));
    // This message has a blank before its argument, which remains when the argument is empty. The
    // line above expects no such blank from its own message.
    EXPECT_EQ(th->fieldIsRequired(QVariant(QString())), s(u"ต้องกรอก "));
    // The value "member" would show up in the text if the argument were inserted, and the empty
    // string covers the other extreme. Each value is printed on failure to tell the rounds apart.
    for (const QString& item : {QStringLiteral("member"), QStringLiteral("x"), QString()})
        EXPECT_EQ(th->errorLoadingItemData(item), s(u"โหลดข้อมูลสมาชิกไม่สำเร็จ")) << item.toStdString();
    EXPECT_EQ(th->checkOutConfirmationMessage(), s(u"คุณแน่ใจหรือไม่ว่าต้องการเช็กเอาต์?"));
    for (const QString& detail : {QStringLiteral("timeout"), QString()}) {
        // First the two keys are compared with each other, then one with the literal, which fixes
        // the wording of both. With an empty detail the colon and its blank remain.
        EXPECT_EQ(th->failedToRenewPass(detail), th->errorRenewingPass(detail));
        EXPECT_EQ(th->failedToRenewPass(detail), s(u"ต่ออายุบัตรไม่สำเร็จ: ") + detail);
        // Checks agreement alone; the wording of the expiry text is not fixed here.
        EXPECT_EQ(th->passFormExpiresOn(QVariant(detail)), th->expiresOn(QVariant(detail)));
    }
}

TEST(ThaiCatalogue, GlossaryLinesAndConsentSentence)
{
    const auto th = lookupAppLocalizations({"th"});
    EXPECT_EQ(th->pass(), s(u"บัตร"));
    EXPECT_EQ(th->frozen(), s(u"พักบัตรอยู่"));
    EXPECT_EQ(th->unfreeze(), s(u"ยกเลิกการพัก"));
    // Compares two accessors instead of a literal, so the term may be reworded as long as both
    // messages follow. The next line does the same for the member label.
    EXPECT_EQ(th->location(), th->locationStepTitle());
    EXPECT_EQ(th->wizardIntroPassMemberLabel(), th->member());
    EXPECT_EQ(th->stornoWarning(), s(u"• คืนเงินหากชำระด้วยบัตร\n• สร้างใบลดหนี้\n• ย้อนกลับไม่ได้"));
    EXPECT_EQ(th->networkImportanceInfo().count(u'\n'), 3);
    // The line break at the end of the expected start proves that the first bullet stops there;
    // together with the count of three breaks, the text has four lines.
    EXPECT_TRUE(th->networkImportanceInfo().startsWith(s(u"• การตรวจสอบบัตรต้องเข้าถึงฐานข้อมูลแบบเรียลไทม์\n")));
    EXPECT_EQ(th->appMinimized(), s(u"Merovin ยังทำงานอยู่"));
    EXPECT_TRUE(th->updateManualDownloadHint().startsWith(s(u"คุณยังดาวน์โหลดเวอร์ชันล่าสุดได้จาก ")));
    // Joined without separators, so the single blank before "และ" has to come from one of the
    // parts.
    const QString line =
        th->byContinuingAgree() + th->termsOfService() + th->agreeAnd() + th->privacyPolicy() + th->agreeSuffix();
    EXPECT_EQ(line, s(u"เมื่อดำเนินการต่อ แสดงว่าคุณยอมรับข้อกำหนดการให้บริการ และนโยบายความเป็นส่วนตัว"));
    // No toolkit translation for Thai ships with Debian: the keys carry the standard Thai labels.
    EXPECT_EQ(th->editMemberCancel(), s(u"ยกเลิก"));
    // editMemberCancel was compared with its literal just before, so equality here fixes the text
    // of cancel too.
    EXPECT_EQ(th->cancel(), th->editMemberCancel());
    EXPECT_EQ(th->save(), s(u"บันทึก"));
    EXPECT_EQ(th->ok(), s(u"ตกลง"));
}

// ASCII digits only, no invisible characters, and Latin letters only in the kept names.
TEST(ThaiCatalogue, TextsFollowThaiWritingConventions)
{
    const auto th = lookupAppLocalizations({"th"});
    // The range from U+200B includes the zero-width space, which Thai text can use to mark places
    // for a line break. The catalogue must do without it.
    const QRegularExpression invisible(QStringLiteral("[\\x{00A0}\\x{200B}-\\x{200F}\\x{2060}\\x{FEFF}]"));
    // U+0E50 to U+0E59 are the Thai digits; numbers in the messages use 0 to 9 instead.
    const QRegularExpression thaiDigit(QStringLiteral("[\\x{0E50}-\\x{0E59}]"));
    // Both checks let the loop continue after a failure and print the key, so all offending
    // messages appear in one run.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*th);
        EXPECT_FALSE(text.contains(invisible)) << call.key;
        EXPECT_FALSE(text.contains(thaiDigit)) << call.key;
    }
    // Thai keeps Stripe's product name "Stripe Price" whole.
    test::expectLatinOnlyInNames(*th, test::kLatinPhrases + QStringList{QStringLiteral("Stripe Price")},
                                 test::kLatinNames);
}

TEST(ThaiCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto th = lookupAppLocalizations({"th"});
    // Keys whose Thai text may read as in English. wizardAiUrlHint is allowed here but not in the
    // Swedish, Tamil or Telugu lists, so these sets must be maintained per language and not copied
    // from one another.
    const std::set<std::string> asEnglish{"agreeSuffix", "aiInstagram", "audienceFieldWallet", "barcodeAztec",
                                          "barcodeCode128", "barcodePdf417", "cameraHd", "contentDeepLinkHint",
                                          "croatian", "english", "enrollUrlHint", "loyaltyAnalyticsSegmentVip",
                                          "loyaltyAnalyticsWallet", "nfc", "slovenian", "smsChannel", "stripeConnect",
                                          "vat", "viber", "whatsapp", "wizardAiUrlHint", "wizardAiWalletLabel",
                                          // messages made of their arguments alone
                                          "dateRange", "wizardUploadErrorWithDetail", "planDurationLabel",
                                          // keys that share the texts of a key above
                                          "enrollLinkHint", "enrollProgramUrlHint"};
    test::expectOnlyListedKeysReadAsInEnglish(*th, asEnglish);
}

} // namespace
} // namespace merovin
