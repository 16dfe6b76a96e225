#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// How the back end dealt with texting a pass to the member's phone; every status but sent and test held it back.
enum class PhoneDeliveryStatus { sent, test, notVerified, usedUp, noCredit, noChannel, invalidNumber, failed };

// The phone outcome of a pass creation or resend.
struct PhoneDelivery {
    PhoneDeliveryStatus status = PhoneDeliveryStatus::sent;
    std::optional<int> testMessagesLeft;

    // An object whose `status` is one of the status texts; a numeric `testMessagesLeft` is cut to an integer,
    // any other value of it counts as absent. None for anything else.
    static std::optional<PhoneDelivery> fromJson(const Json& value);
    // `delivery.phone` of a pass API answer body.
    static std::optional<PhoneDelivery> fromPassResponse(const Json& body);
    // The outcome inside the `data` of a pass creation result ({"success", "data"}).
    static std::optional<PhoneDelivery> fromCreateResult(const Json& result);

    bool operator==(const PhoneDelivery&) const = default;
};

// The line shown beside the main message and whether the pass was held back (not texted).
struct PhoneDeliveryNotice {
    std::optional<QString> text;
    bool held = false;

    bool operator==(const PhoneDeliveryNotice&) const = default;
};

PhoneDeliveryNotice phoneDeliveryNotice(const AppLocalizations& texts, const std::optional<PhoneDelivery>& delivery);

} // namespace merovin
