#pragma once

#include "app/models/phone_delivery.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace merovin {

// What settling a held-back delivery may use: the caller's resend through the pass API, the test-phone
// sheet (the verified number, or none when it was closed without one) and whether the person may verify.
struct PhoneDeliverySettling {
    std::function<QCoro::Task<std::optional<PhoneDelivery>>()> resend;
    std::function<QCoro::Task<std::optional<QString>>(QString phone, QString title)> openSheet;
    bool mayVerify = true;
    bool canResend = true;
};

// Whether a delivery held back for an unverified number may be settled by verifying `phone`: a resend is
// allowed, free messages are left (or not counted), the number is not blank and the person may verify.
bool mayOfferTestPhone(const std::optional<PhoneDelivery>& delivery, const std::optional<QString>& phone,
                       bool mayVerify, bool canResend);

// The delivery to report: after the number was verified in the sheet, the resend's (failed when the
// resend fails), else the one given.
QCoro::Task<std::optional<PhoneDelivery>> settlePhoneDelivery(std::optional<PhoneDelivery> delivery,
                                                              std::optional<QString> phone, QString title,
                                                              PhoneDeliverySettling settling);

} // namespace merovin
