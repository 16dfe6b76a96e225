/*
 * Checks the Vietnamese catalogue by exact wording and, across the whole accessor list, by how its
 * characters are encoded. Nouns do not change with a count, so the plural table mainly guards the
 * zero wording and the plain digits. The encoding test matters for the rest too: accented letters
 * can be stored in two ways that look alike but compare unequal, so the literals here have to be
 * in composed form as well. The tests only read the catalogue and may run in any order.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <set>
#include <string>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"
#include "tests/unit/app/l10n/data/catalogue_checks.h"

namespace merovin {
namespace {

using test::s;

// Vietnamese has the category other alone: only the exact zero and one forms that a message gives differ from it.
TEST(VietnameseCatalogue, PluralFormsFollowTheCount)
{
    // The region VN must not lead away from the catalogue named plain "vi".
    const auto vi = lookupAppLocalizations({"vi", {}, "VN"});
    ASSERT_EQ(vi->localeName(), "vi");
    // Each column should differ from row to row by its number alone. The exception is the link
    // count, which at 0 reads "Chưa thêm liên kết" with no digit; at 1 it is already the common
    // form, "1 liên kết".
    test::expectPluralTable(
        {
            {"terminalCount", [&](qint64 n) { return vi->terminalCount(n); }},
            {"daysLeft", [&](qint64 n) { return vi->daysLeft(n); }},
            {"expiredDaysAgo", [&](qint64 n) { return vi->expiredDaysAgo(n); }},
            {"reviewBackLinksCount", [&](qint64 n) { return vi->reviewBackLinksCount(n); }},
            {"stampRewardsToRedeem", [&](qint64 n) { return vi->stampRewardsToRedeem(n); }},
            {"wizardAiPagesAvailable", [&](qint64 n) { return vi->wizardAiPagesAvailable(n); }},
        },
        {
            {0,
             {u"0 thiết bị đầu cuối", u"Còn 0 ngày", u"Đã hết hạn 0 ngày trước", u"Chưa thêm liên kết",
              u"0 phần thưởng chờ đổi", u"Có 0 Trang"}},
            {1,
             {u"1 thiết bị đầu cuối", u"Còn 1 ngày", u"Đã hết hạn 1 ngày trước", u"1 liên kết",
              u"1 phần thưởng chờ đổi", u"Có 1 Trang"}},
            {2,
             {u"2 thiết bị đầu cuối", u"Còn 2 ngày", u"Đã hết hạn 2 ngày trước", u"2 liên kết",
              u"2 phần thưởng chờ đổi", u"Có 2 Trang"}},
            {5,
             {u"5 thiết bị đầu cuối", u"Còn 5 ngày", u"Đã hết hạn 5 ngày trước", u"5 liên kết",
              u"5 phần thưởng chờ đổi", u"Có 5 Trang"}},
            {21,
             {u"21 thiết bị đầu cuối", u"Còn 21 ngày", u"Đã hết hạn 21 ngày trước", u"21 liên kết",
              u"21 phần thưởng chờ đổi", u"Có 21 Trang"}},
            {1000000,
             {u"1000000 thiết bị đầu cuối", u"Còn 1000000 ngày", u"Đã hết hạn 1000000 ngày trước", u"1000000 liên kết",
              u"1000000 phần thưởng chờ đổi", u"Có 1000000 Trang"}},
        });
    // The count is fixed at 3, whatever the argument.
    EXPECT_EQ(vi->testPhoneMaxNumbers(1), s(u"Tối đa 3 số điện thoại"));
    // The second value shows that neither a smaller nor a larger argument gets into the text.
    EXPECT_EQ(vi->testPhoneMaxNumbers(7), s(u"Tối đa 3 số điện thoại"));
    // Counts are ASCII digits without grouping; a negative number keeps its sign.
    EXPECT_EQ(vi->permissionsCount(1000), s(u"1000 quyền"));
    EXPECT_EQ(vi->requestFailedWithStatus(-5), s(u"Yêu cầu thất bại (-5)"));
}

// The arguments in a call have distinct values, so a message that mixes up its places gives a
// different text.
TEST(VietnameseCatalogue, MessagesWithSeveralArgumentsKeepThemInOrder)
{
    const auto vi = lookupAppLocalizations({"vi"});
    const QString field = s(u"Lần quét gần nhất");
    const QString op = s(u"sau");
    // The count is the third argument here, the second in the next two, the first in visitsIn.
    EXPECT_EQ(vi->audienceClauseDaysAgo(field, op, 1), s(u"Lần quét gần nhất sau 1 ngày trước"));
    // "ngày tới" looks forward where the line above has "ngày trước"; the two messages take the
    // same arguments and are easily confused.
    EXPECT_EQ(vi->audienceClauseDaysFromNow(field, op, 22), s(u"Lần quét gần nhất sau 22 ngày tới"));
    EXPECT_EQ(vi->audienceSummaryWithCount(s(u"Tất cả thành viên"), 1), s(u"Tất cả thành viên · ~1 người"));
    EXPECT_EQ(vi->wizardAiFoundImages(s(u"Quán Cà Phê"), 3), s(u"Quán Cà Phê — tìm thấy 3 hình ảnh để sử dụng."));
    // The period text comes from the inner call and is put after the count, the reverse of the
    // Turkish and Urdu order.
    EXPECT_EQ(vi->visitsIn(1, vi->visitsPeriodDays(30)), s(u"1 lượt trong 30 ngày"));
    EXPECT_EQ(vi->visitsIn(5, vi->visitsPeriodWeeks(2)), s(u"5 lượt trong 2 tuần"));
    // Two counts joined by a slash with no blanks.
    EXPECT_EQ(vi->activeTemplatesCount(3, 10), s(u"Đang dùng 3/10"));
    EXPECT_EQ(vi->stampProgress(3, 10), s(u"3/10 tem"));
    EXPECT_EQ(vi->loadMoreSessions(3, 10), s(u"Tải thêm ca làm việc (3/10)"));
    EXPECT_EQ(vi->wizardStepOf(3, 10), s(u"Bước 3/10"));
    // The hours are joined by an en dash, not by a hyphen, and the word for hour stands once,
    // after both.
    EXPECT_EQ(vi->loyaltyAnalyticsSlot(s(u"T2"), 9, 12), s(u"T2 9–12 giờ"));
    // A number and a text side by side: the status goes into the brackets and the detail after the
    // colon.
    EXPECT_EQ(vi->requestFailedWithDetail(503, QStringLiteral("timeout")), s(u"Yêu cầu thất bại (503): timeout"));
    EXPECT_EQ(vi->reportAiContentEmailBody(QVariant(QStringLiteral("2.1.0")), QStringLiteral("12:00")),
              s(u"Mô tả điều gì chưa đúng trong thiết kế được tạo:\n\n\nPhiên bản ứng dụng: 2.1.0\nThời gian: 12:00"));
    // One argument shown twice, one not shown at all, and one message without arguments.
    EXPECT_EQ(vi->disconnectStripeConfirmation(QStringLiteral("live")).count(QStringLiteral("live")), 2);
    // The argument has no place in this text, so "anything" must not appear.
    EXPECT_EQ(vi->errorLoadingItemData(QStringLiteral("anything")), s(u"Lỗi khi tải dữ liệu thành viên"));
    EXPECT_EQ(vi->checkOutConfirmationMessage(), s(u"Bạn có chắc muốn ra ca?"));
    // An empty text leaves its place empty and keeps the blank before it.
    EXPECT_EQ(vi->appVersion(QVariant(QString())), s(u"Phiên bản "));
}

// Fixes the wording of single texts in full, and of the longer ones only by their start or end.
// Marks such as the en dash and the menu separator "›" are part of what is compared.
TEST(VietnameseCatalogue, QuotedPlainTextsReadAsGiven)
{
    const auto vi = lookupAppLocalizations({"vi"});
    EXPECT_EQ(vi->pass(), s(u"Thẻ"));
    EXPECT_EQ(vi->unfreeze(), s(u"Hủy bảo lưu"));
    EXPECT_EQ(vi->checkOut(), s(u"Ra ca"));
    EXPECT_EQ(vi->appMinimized(), s(u"Merovin vẫn đang chạy"));
    EXPECT_EQ(vi->reportAiContentEmailSubject(), s(u"Báo cáo nội dung AI – Merovin cho Windows"));
    EXPECT_TRUE(vi->startupDisabledInWindows().endsWith(s(u"Bật lại trong Cài đặt › Ứng dụng › Khởi động.")));
    // The literal ends with a blank, which keeps the address that follows apart from the words.
    EXPECT_TRUE(vi->updateManualDownloadHint().startsWith(s(u"Bạn cũng có thể tải phiên bản mới nhất tại ")));
    EXPECT_EQ(vi->stornoWarning(),
              s(u"• Hoàn tiền nếu đã thanh toán bằng thẻ\n• Tạo hóa đơn hủy\n• Không thể hoàn tác thao tác này"));
    // Splitting at the line feeds gives one entry more than there are feeds, so four lines mean
    // three feeds. The ASSERT ends the test on another number, before the first and last lines are
    // compared.
    const QStringList lines = vi->networkImportanceInfo().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.front(), s(u"• Việc xác thực thẻ cần truy cập cơ sở dữ liệu theo thời gian thực"));
    EXPECT_EQ(lines.back(), s(u"• Việc xác thực tài khoản cần kết nối ổn định"));
    // The sample address must end in the Vietnamese country domain.
    EXPECT_TRUE(vi->wizardAiUrlHint().endsWith(QStringLiteral(".vn")));
}

// Every text is in composed form, with no combining mark, no invisible character and no non-ASCII digit.
TEST(VietnameseCatalogue, TextsHoldOnlyComposedLettersAndAsciiDigits)
{
    const auto vi = lookupAppLocalizations({"vi"});
    // The character class lists combining marks, no-break spaces and zero-width or direction
    // characters. The second part, a digit that is not 0 to 9, works only with the Unicode option:
    // without it \d matches ASCII digits alone and this part could never match.
    const QRegularExpression unwanted(QStringLiteral("[\\x{0300}-\\x{036F}\\x{00A0}\\x{200B}-\\x{200F}\\x{202A}-"
                                                     "\\x{202F}\\x{2060}\\x{FEFF}]|(?![0-9])\\d"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    // Runs through the accessor list with its sample arguments, so the arguments are checked along
    // with the texts.
    for (const auto& call : l10n::accessorCalls()) {
        const QString text = call.call(*vi);
        // A letter such as "ệ" may be one code point or an "e" followed by two marks; only the
        // first passes. The pattern on the next line is still needed, because a mark on a letter
        // that has no composed form survives normalization.
        EXPECT_EQ(text, text.normalized(QString::NormalizationForm_C)) << call.key;
        EXPECT_FALSE(unwanted.match(text).hasMatch()) << call.key;
    }
}

TEST(VietnameseCatalogue, OnlyTheListedKeysReadAsInEnglish)
{
    const auto vi = lookupAppLocalizations({"vi"});
    // A key stays in this set only while its text is the English one, as with "Email" or a brand
    // name. Keys that share one text are listed one by one, since the comparison goes by key.
    const std::set<std::string> asEnglish{
        "agreeSuffix", "aiInstagram", "barcodeAztec", "barcodeCode128", "barcodePdf417", "cameraHd",
        "contentDeepLinkHint", "croatian", "editMemberFieldEmail", "email", "english", "enrollUrlHint",
        "loyaltyAnalyticsSegmentVip", "nfc", "slovenian", "smsChannel", "stripeConnect", "vat", "viber", "whatsapp",
        "wizardAiPoster", "wizardLogoLabel",
        // keys that share the texts of a key above
        "enrollLinkHint", "enrollProgramUrlHint", "linkTypeEmail",
        // the toolkit's OK label, and messages made only of their arguments
        "ok", "dateRange", "planDurationLabel", "wizardUploadErrorWithDetail"};
    test::expectOnlyListedKeysReadAsInEnglish(*vi, asEnglish);
}

} // namespace
} // namespace merovin
