/*
 * Reads the back end's answer about texting a pass and turns it into a line for the user. The
 * parsers are nested: a creation result hands its data to the pass response parser, which hands
 * delivery.phone to fromJson. An unexpected shape on the way yields no delivery, and
 * phoneDeliveryNotice answers that with an empty notice that is not held.
 */
#include "app/models/phone_delivery.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/messaging_texts.h"
#include "app/l10n/texts/phone_texts.h"
#include "app/l10n/texts/test_texts.h"
#include "platform/json/json.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace merovin {

namespace {

// Matched exactly, case included. A status text without an entry makes fromJson return none, so a
// new enum member needs a row here.
constexpr std::pair<std::string_view, PhoneDeliveryStatus> kStatuses[] = {
    {"sent", PhoneDeliveryStatus::sent},
    {"test", PhoneDeliveryStatus::test},
    {"not_verified", PhoneDeliveryStatus::notVerified},
    {"used_up", PhoneDeliveryStatus::usedUp},
    {"no_credit", PhoneDeliveryStatus::noCredit},
    {"no_channel", PhoneDeliveryStatus::noChannel},
    {"invalid_number", PhoneDeliveryStatus::invalidNumber},
    {"failed", PhoneDeliveryStatus::failed},
};

std::optional<int> countOf(const Json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    // Cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    const double number = std::trunc(value.get<double>());
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined behaviour.
    if (!std::isfinite(number) || std::abs(number) > double(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

} // namespace

std::optional<PhoneDelivery> PhoneDelivery::fromJson(const Json& value)
{
    const std::optional<std::string> status = jsonString(value, "status");
    if (!status) {
        return std::nullopt;
    }
    for (const auto& [text, member] : kStatuses) {
        if (*status == text) {
            PhoneDelivery delivery{member, std::nullopt};
            // The key is tested first because indexing a const object requires it to exist.
            if (value.contains("testMessagesLeft")) {
                delivery.testMessagesLeft = countOf(value["testMessagesLeft"]);
            }
            return delivery;
        }
    }
    return std::nullopt;
}

std::optional<PhoneDelivery> PhoneDelivery::fromPassResponse(const Json& body)
{
    const Json* delivery = jsonObject(body, "delivery");
    if (!delivery || !delivery->contains("phone")) {
        return std::nullopt;
    }
    return fromJson((*delivery)["phone"]);
}

std::optional<PhoneDelivery> PhoneDelivery::fromCreateResult(const Json& result)
{
    if (!result.is_object() || !result.contains("data")) {
        return std::nullopt;
    }
    return fromPassResponse(result["data"]);
}

PhoneDeliveryNotice phoneDeliveryNotice(const AppLocalizations& texts, const std::optional<PhoneDelivery>& delivery)
{
    if (!delivery) {
        return {};
    }
    // The held branches share this helper, so a reason text and the held flag are set together.
    const auto held = [&](const QString& reason) {
        return PhoneDeliveryNotice{texts::phoneNotTexted(texts, reason), true};
    };
    switch (delivery->status) {
    case PhoneDeliveryStatus::sent:
        return {};
    case PhoneDeliveryStatus::test:
        if (delivery->testMessagesLeft) {
            return {texts::testMessageFreeLeft(texts, *delivery->testMessagesLeft), false};
        }
        return {};
    case PhoneDeliveryStatus::notVerified:
        // An optional equals 0 only when it holds a zero: a count of 0 gives the used-up text, an
        // absent count the not-verified one.
        return held(delivery->testMessagesLeft == 0 ? texts::testMessagesUsedUp(texts)
                                                    : texts::phoneNotVerified(texts));
    case PhoneDeliveryStatus::usedUp:
        return held(texts::testMessagesUsedUp(texts));
    case PhoneDeliveryStatus::noCredit:
        return held(texts::creditEmpty(texts));
    case PhoneDeliveryStatus::noChannel:
        return held(texts::messagingNoChannels(texts));
    case PhoneDeliveryStatus::invalidNumber:
        return held(texts::invalidFormat(texts));
    case PhoneDeliveryStatus::failed:
        // Leaves the switch for the general failure line, which also answers an enum value outside
        // the cases.
        break;
    }
    return held(texts::phoneDeliveryFailed(texts));
}

} // namespace merovin
