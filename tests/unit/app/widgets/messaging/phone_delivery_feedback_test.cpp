/*
 * Checks what happens after a pass was to be sent to a phone: whether a sheet to verify the number
 * is offered, what the resend then reports, and how the outcome reads in a snack. The sheet and
 * the resend are coroutines faked by settling(), so settlePhoneDelivery() runs to its end without
 * a network or a window. The snack tests need no task, as they turn a delivery straight into
 * lines, tone and time.
 */
#include "app/l10n/app_localizations.h"
#include "app/widgets/messaging/phone_delivery_settle.h"
#include "app/widgets/messaging/phone_delivery_snack.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace merovin {
namespace {

using S = PhoneDeliveryStatus;
using test::runTask;

const PhoneDelivery kNotVerified{S::notVerified, 3};

// Stands in for the sheet: answer is what it returns, with nullopt for closing it without a
// number, and opened records each call as "phone | title".
struct Sheet {
    std::optional<QString> answer;
    QStringList opened;
};

// The sheet is held by pointer and has to outlive the task. Captures of a coroutine lambda live in
// the lambda and not in the coroutine's frame, so the returned object must also last until the
// task has finished.
PhoneDeliverySettling settling(Sheet* sheet, std::optional<PhoneDelivery> resent, bool resendFails = false)
{
    PhoneDeliverySettling result;
    result.openSheet = [sheet](QString phone, QString title) -> QCoro::Task<std::optional<QString>> {
        sheet->opened.append(phone + QStringLiteral(" | ") + title);
        std::optional<QString> answer = sheet->answer;
        co_return answer;
    };
    result.resend = [resent, resendFails]() -> QCoro::Task<std::optional<PhoneDelivery>> {
        if (resendFails) {
            // Thrown inside a coroutine, so it surfaces when the task is awaited and not when
            // resend is called. It takes precedence over resent.
            throw std::runtime_error("offline");
        }
        co_return resent;
    };
    return result;
}

TEST(SettlePhoneDelivery, OffersTheSheetOnlyWhenVerifyingCanHelp)
{
    struct Case {
        const char* what;
        std::optional<PhoneDelivery> delivery;
        std::optional<QString> phone;
        bool mayVerify;
        bool canResend;
        bool offered;
    };
    // The sheet needs every condition at once: status notVerified, a count that is not zero, a
    // phone that is not blank, permission and a way to resend. An unknown count passes. The
    // refusing rows break one condition each, so a failure names the check that was lost.
    const Case cases[] = {
        {"not verified, free messages left", kNotVerified, QStringLiteral(" +385911 "), true, true, true},
        {"no count", PhoneDelivery{S::notVerified, std::nullopt}, QStringLiteral("+385911"), true, true, true},
        {"no resend", kNotVerified, QStringLiteral("+385911"), true, false, false},
        {"a blank phone", kNotVerified, QStringLiteral("   "), true, true, false},
        {"no phone", kNotVerified, std::nullopt, true, true, false},
        {"no permission", kNotVerified, QStringLiteral("+385911"), false, true, false},
        {"none left", PhoneDelivery{S::notVerified, 0}, QStringLiteral("+385911"), true, true, false},
        {"another status", PhoneDelivery{S::usedUp, 3}, QStringLiteral("+385911"), true, true, false},
        {"no delivery", std::nullopt, QStringLiteral("+385911"), true, true, false},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        // The sheet has no answer, so the resend must not run. It would return sent, which differs
        // from the delivery in all rows, and the last check of the loop would catch it.
        PhoneDeliverySettling with = settling(&sheet, PhoneDelivery{S::sent, std::nullopt});
        with.mayVerify = c.mayVerify;
        with.canResend = c.canResend;
        const auto settled = runTask(settlePhoneDelivery(c.delivery, c.phone, QStringLiteral("Not texted"), with));
        EXPECT_EQ(sheet.opened.size(), c.offered ? 1 : 0) << c.what;
        EXPECT_EQ(settled, c.delivery) << c.what << ": the sheet closed without a number";
    }
}

TEST(SettlePhoneDelivery, AVerifiedNumberReportsTheResendOrAFailure)
{
    Sheet sheet{QStringLiteral("+385911"), {}};
    const auto test = runTask(settlePhoneDelivery(kNotVerified, QStringLiteral(" +385911 "), QStringLiteral("T"),
                                                  settling(&sheet, PhoneDelivery{S::test, 4})));
    EXPECT_EQ(sheet.opened, QStringList{QStringLiteral("+385911 | T")});
    EXPECT_EQ(test, (PhoneDelivery{S::test, 4}));
    // A resend that reports nothing replaces the old result with nothing; the earlier notVerified
    // does not come back.
    const auto none = runTask(settlePhoneDelivery(kNotVerified, QStringLiteral("+385911"), QStringLiteral("T"),
                                                  settling(&sheet, std::nullopt)));
    EXPECT_EQ(none, std::nullopt);
    // A resend that throws ends as failed with no count, and the exception does not reach the
    // caller.
    const auto failed = runTask(settlePhoneDelivery(kNotVerified, QStringLiteral("+385911"), QStringLiteral("T"),
                                                    settling(&sheet, std::nullopt, true)));
    EXPECT_EQ(failed, (PhoneDelivery{S::failed, std::nullopt}));
}

TEST(PhoneDeliverySnack, LinesToneAndTime)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const QString sent = QStringLiteral("Pass sent");
    EXPECT_EQ(phoneDeliverySnack(*texts, PhoneDelivery{S::test, 4}, sent),
              (PhoneDeliverySnack{
                  {sent, QStringLiteral("Free test · 4 left")}, false, 4000, QStringLiteral("phone-delivery-done")}));
    EXPECT_EQ(phoneDeliverySnack(*texts, PhoneDelivery{S::sent, std::nullopt}, sent),
              (PhoneDeliverySnack{{sent}, false, 4000, QStringLiteral("phone-delivery-done")}));
    // No delivery at all reads the same as a plain sent one: the given line alone, with the short
    // time.
    EXPECT_EQ(phoneDeliverySnack(*texts, std::nullopt, sent),
              (PhoneDeliverySnack{{sent}, false, 4000, QStringLiteral("phone-delivery-done")}));
    EXPECT_EQ(phoneDeliverySnack(*texts, PhoneDelivery{S::notVerified, std::nullopt}, sent),
              (PhoneDeliverySnack{{sent, QStringLiteral("Not texted · Number not verified")},
                                  true,
                                  6000,
                                  QStringLiteral("phone-delivery-held")}));
    // With false as the last argument the "Pass sent" line is left out, so the problem stands
    // alone. The tone, the longer time and the key stay those of a held message.
    EXPECT_EQ(phoneDeliverySnack(*texts, PhoneDelivery{S::noCredit, std::nullopt}, sent, false),
              (PhoneDeliverySnack{{QStringLiteral("Not texted · Message credit used up")},
                                  true,
                                  6000,
                                  QStringLiteral("phone-delivery-held")}));
}

} // namespace
} // namespace merovin
