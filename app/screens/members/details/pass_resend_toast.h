#pragma once

#include "app/models/phone_delivery.h"

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// The toast after a resend: a warning with the notice's text when the delivery was held, else "Pass
// resent" with the notice's text on a second line when it has one.
struct PassResendToast {
    QString message;
    bool held = false;
    bool operator==(const PassResendToast&) const = default;
};
PassResendToast passResendToast(const AppLocalizations& texts, const std::optional<PhoneDelivery>& delivery);

} // namespace merovin
