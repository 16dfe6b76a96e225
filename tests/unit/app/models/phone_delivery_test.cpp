/*
 * Checks how the result of sending a pass by phone is read from a server answer and turned into a
 * notice. PhoneDelivery comes either straight from a pass answer or from the data part of a create
 * result, and is empty when there is no known status. phoneDeliveryNotice then gives an optional
 * text and a held flag, which tells that the message did not go out.
 */
#include "app/l10n/app_localizations.h"

#include "app/models/phone_delivery.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using S = PhoneDeliveryStatus;

TEST(PhoneDelivery, ReadsThePassAnswerAndItsCount)
{
    struct Case {
        const char* body;
        std::optional<PhoneDelivery> delivery;
    };
    // The count is optional and never spoils the status: 2.9 is cut to 2, while the text "2" and
    // null just leave it empty. An unknown status, or a wrong kind at any level down to phone,
    // gives no delivery at all.
    const Case cases[] = {
        {R"({"delivery": {"phone": {"status": "test", "testMessagesLeft": 4}}})", PhoneDelivery{S::test, 4}},
        {R"({"delivery": {"phone": {"status": "not_verified", "testMessagesLeft": 2.9}}})",
         PhoneDelivery{S::notVerified, 2}},
        {R"({"delivery": {"phone": {"status": "used_up", "testMessagesLeft": "2"}}})",
         PhoneDelivery{S::usedUp, std::nullopt}},
        {R"({"delivery": {"phone": {"status": "invalid_number", "testMessagesLeft": null}}})",
         PhoneDelivery{S::invalidNumber, std::nullopt}},
        {R"({"delivery": {"phone": {"status": "delivered"}}})", std::nullopt},
        {R"({"delivery": {"phone": "sent"}})", std::nullopt},
        {R"({"delivery": {}})", std::nullopt},
        {R"({"delivery": "sent"})", std::nullopt},
        {R"([1])", std::nullopt},
    };
    for (const Case& c : cases) {
        // The parse result is dereferenced unchecked, so each body in the table has to be valid
        // JSON, even those with the wrong shape.
        EXPECT_EQ(PhoneDelivery::fromPassResponse(*parseJson(std::string_view(c.body))), c.delivery) << c.body;
    }
    // Here delivery sits one level deeper, under data; an answer without data gives no delivery.
    EXPECT_EQ(PhoneDelivery::fromCreateResult(*parseJson(
                  std::string_view(R"({"success": true, "data": {"delivery": {"phone": {"status": "sent"}}}})"))),
              (PhoneDelivery{S::sent, std::nullopt}));
    EXPECT_EQ(PhoneDelivery::fromCreateResult(*parseJson(std::string_view(R"({"success": false})"))), std::nullopt);
}

TEST(PhoneDeliveryNotice, EveryStatusAndCount)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    struct Case {
        std::optional<PhoneDelivery> delivery;
        std::optional<QString> text;
        bool held;
    };
    // Only sent, test and no delivery at all are not held. A test send needs its count for a text,
    // so without one it says nothing. For notVerified the count picks the wording: 0 reads as used
    // up, while 2 or no count reads as not verified.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {PhoneDelivery{S::sent, 3}, std::nullopt, false},
        {PhoneDelivery{S::test, 4}, QStringLiteral("Free test · 4 left"), false},
        {PhoneDelivery{S::test, std::nullopt}, std::nullopt, false},
        {PhoneDelivery{S::notVerified, 0}, QStringLiteral("Not texted · Free test messages used up"), true},
        {PhoneDelivery{S::notVerified, 2}, QStringLiteral("Not texted · Number not verified"), true},
        {PhoneDelivery{S::notVerified, std::nullopt}, QStringLiteral("Not texted · Number not verified"), true},
        {PhoneDelivery{S::usedUp, std::nullopt}, QStringLiteral("Not texted · Free test messages used up"), true},
        {PhoneDelivery{S::noCredit, std::nullopt}, QStringLiteral("Not texted · Message credit used up"), true},
        {PhoneDelivery{S::noChannel, std::nullopt}, QStringLiteral("Not texted · No channel is on"), true},
        {PhoneDelivery{S::invalidNumber, std::nullopt}, QStringLiteral("Not texted · Invalid format"), true},
        {PhoneDelivery{S::failed, std::nullopt}, QStringLiteral("Not texted · Sending failed"), true},
    };
    for (const Case& c : cases) {
        const PhoneDeliveryNotice notice = phoneDeliveryNotice(*texts, c.delivery);
        // The text is tested before it is dereferenced in the failure message, since several cases
        // expect none.
        EXPECT_EQ(notice.text, c.text) << (c.text ? c.text->toStdString() : "none");
        EXPECT_EQ(notice.held, c.held) << (c.text ? c.text->toStdString() : "none");
    }
}

} // namespace
} // namespace merovin
