/*
 * Reports how a new pass's phone delivery went. It bundles the resend, verify and permission
 * details into PhoneDeliverySettling, waits for settlePhoneDelivery and shows the resulting
 * delivery in a snack bar. The opener is held weakly because it can be destroyed during that wait,
 * so it is tested both before and after it.
 */
#include "app/screens/members/dialogs/pass_delivery_report.h"

#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/phone_texts.h"
#include "app/providers/members/member_data.h"
#include "app/providers/test_phone_permission.h"
#include "app/providers/user_data_provider.h"
#include "app/widgets/messaging/phone_delivery_settle.h"
#include "app/widgets/messaging/phone_delivery_snack_bar.h"

namespace merovin {

QCoro::Task<> reportPassDelivery(QPointer<QWidget> opener, PassDeliveryReport report, MembersScreenServices services)
{
    if (!opener) {
        co_return;
    }
    const QPointer<UserDataProvider> user = services.user;
    PhoneDeliverySettling settling;
    settling.resend = [member = report.member, pass = report.pass, data = services.data] {
        return MemberData::required(data).resendPass(member, pass);
    };
    const auto verify = services.verifyTestPhone;
    settling.openSheet = [opener, verify](QString phone, QString title) {
        return verify(opener, std::move(phone), std::move(title));
    };
    settling.mayVerify = mayVerifyTestPhones(user);
    // Sending again needs the verify callback and a pass with a non-empty id; a missing id counts
    // as empty.
    settling.canResend = verify && !recordText(report.pass, "id").value_or(QString()).isEmpty();
    std::optional<QString> phone = MemberData::resendPhone(report.member, report.pass);
    const ScreenTexts texts(opener);
    QCoro::Task<std::optional<PhoneDelivery>> settlingTask =
        settlePhoneDelivery(report.delivery, std::move(phone),
                            texts::phoneNotTexted(*texts, texts::phoneNotVerified(*texts)), std::move(settling));
    const std::optional<PhoneDelivery> delivery = co_await std::move(settlingTask);
    // The opener may have gone during the wait; the texts are looked up from it afresh.
    if (opener) {
        const ScreenTexts shown(opener);
        showPhoneDeliverySnackBar(opener, *shown.operator->(), delivery, report.doneText, report.sayDoneWhenHeld);
    }
}

} // namespace merovin
