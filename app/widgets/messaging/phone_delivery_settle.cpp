/*
 * Tries to settle a delivery held back over an unverified number, in a strict order: check, sheet,
 * resend. Stopping at the check or at the sheet returns the given delivery unchanged.
 */
#include "app/widgets/messaging/phone_delivery_settle.h"

#include "app/log/log_categories.h"
#include "platform/async/scope_link.h"

namespace merovin {

bool mayOfferTestPhone(const std::optional<PhoneDelivery>& delivery, const std::optional<QString>& phone,
                       bool mayVerify, bool canResend)
{
    // Each optional is tested before it is read, so the order within the chain matters. An unset
    // testMessagesLeft passes, while 0 does not.
    return canResend && delivery && delivery->status == PhoneDeliveryStatus::notVerified &&
           (!delivery->testMessagesLeft || *delivery->testMessagesLeft > 0) && phone && !phone->trimmed().isEmpty() &&
           mayVerify;
}

QCoro::Task<std::optional<PhoneDelivery>> settlePhoneDelivery(std::optional<PhoneDelivery> delivery,
                                                              std::optional<QString> phone, QString title,
                                                              PhoneDeliverySettling settling)
{
    if (!mayOfferTestPhone(delivery, phone, settling.mayVerify, settling.canResend)) {
        co_return delivery;
    }
    // The check above guarantees that phone holds a value. This wait is outside the try block, so
    // an exception from the sheet reaches the caller.
    const std::optional<QString> verified = co_await settling.openSheet(phone->trimmed(), title);
    // The number serves only as a yes or no; its text is not passed on to the resend.
    if (!verified) {
        co_return delivery;
    }
    try {
        std::optional<PhoneDelivery> resent = co_await settling.resend();
        // An empty result is returned as it is; only a std::exception becomes the failed delivery
        // below.
        co_return resent;
    } catch (const std::exception& error) {
        qCDebug(lcMessaging) << "Resend after verifying failed:" << error.what();
    }
    co_return PhoneDelivery{PhoneDeliveryStatus::failed, std::nullopt};
}

} // namespace merovin
