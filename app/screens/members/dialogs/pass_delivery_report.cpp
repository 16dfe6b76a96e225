#include "app/screens/members/dialogs/pass_delivery_report.h"

#include "app/l10n/screen_texts.h"
#include "app/providers/test_phone_permission.h"
#include "app/providers/user_data_provider.h"
#include "app/services/messaging/test_phone_api.h"
#include "app/services/passes/pass_creation.h"
#include "app/widgets/messaging/phone_delivery_settle.h"
#include "app/widgets/messaging/phone_delivery_snack_bar.h"
#include "app/widgets/messaging/test_phone_sheet.h"

namespace merovin {

QCoro::Task<> reportPassDelivery(QPointer<QWidget> opener, PassDeliveryReport report, MembersScreenServices services)
{
    if (!opener) {
        co_return;
    }
    const QPointer<UserDataProvider> user = services.user;
    const QPointer<TestPhoneApi> testPhones = services.testPhones;
    PhoneDeliverySettling settling;
    settling.resend = [member = report.member, pass = report.pass, user] {
        std::optional<AuthedHttp> client = user ? user->authedHttp() : std::nullopt;
        return PassService::resendPass(member, pass, std::move(client));
    };
    Clock* clock = services.clock;
    settling.openSheet = [opener, testPhones, clock](QString phone, QString title) {
        return showTestPhoneSheet(opener, testPhones, std::move(phone), std::move(title), clock);
    };
    settling.mayVerify = mayVerifyTestPhones(user);
    settling.canResend = testPhones && !recordText(report.pass, "id").value_or(QString()).isEmpty();
    std::optional<QString> phone = passResendPhone(report.member, report.pass);
    const ScreenTexts texts(opener);
    QCoro::Task<std::optional<PhoneDelivery>> settlingTask = settlePhoneDelivery(
        report.delivery, std::move(phone), texts->phoneNotTexted(texts->phoneNotVerified()), std::move(settling));
    const std::optional<PhoneDelivery> delivery = co_await std::move(settlingTask);
    if (opener) {
        const ScreenTexts shown(opener);
        showPhoneDeliverySnackBar(opener, *shown.operator->(), delivery, report.doneText, report.sayDoneWhenHeld);
    }
}

} // namespace merovin
