/*
 * Covers how a refused test phone request becomes an exception with code, error text and status,
 * and which English text the user sees for it. It also covers how the phone list is first filled
 * from the account data, with no request made.
 */
#include "app/l10n/app_localizations.h"
#include "app/services/messaging/test_phone_api.h"
#include "app/services/messaging/test_phone_error.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(TestPhoneException, RefusalCodesAndTheirTexts)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    struct Case {
        int status;
        const char* body;
        const char* code;
        const char* error;
        const char* shown;
    };
    // A body that is not JSON, or whose code is empty, gets a code made from the status, such as
    // "http_502". An error that is not text, like 7, becomes an empty one. Several codes share one
    // shown text, and a code without its own text, such as "not_found", gets the general one.
    const Case cases[] = {
        {400, R"({"code": "wrong", "error": "Code mismatch"})", "wrong", "Code mismatch", "Wrong code"},
        {502, "<html>Bad gateway</html>", "http_502", "", "Something went wrong. Please try again."},
        {400, R"({"code": "", "error": 7})", "http_400", "", "Something went wrong. Please try again."},
        {409, R"({"code": "too_many_phones"})", "too_many_phones", "", "Up to 3 numbers"},
        {400, R"({"code": "invalid"})", "invalid", "", "Enter a valid phone number"},
        {429, R"({"code": "rate_limited"})", "rate_limited", "", "Code not sent. Try again later."},
        {502, R"({"code": "send_failed"})", "send_failed", "", "Code not sent. Try again later."},
        {400, R"({"code": "expired"})", "expired", "", "Code no longer valid. Send a new one."},
        {400, R"({"code": "missing"})", "missing", "", "Code no longer valid. Send a new one."},
        {429, R"({"code": "too_many_attempts"})", "too_many_attempts", "", "Code no longer valid. Send a new one."},
        {404, R"({"code": "not_found"})", "not_found", "", "Something went wrong. Please try again."},
    };
    for (const Case& c : cases) {
        HttpResponse response;
        response.status = c.status;
        response.body = c.body;
        const TestPhoneException refusal = TestPhoneException::fromResponse(response);
        EXPECT_EQ(refusal.code(), QLatin1String(c.code)) << c.body;
        EXPECT_EQ(refusal.error(), QLatin1String(c.error)) << c.body;
        EXPECT_EQ(refusal.status(), c.status) << c.body;
        EXPECT_EQ(testPhoneErrorText(*texts, refusal), QLatin1String(c.shown)) << c.body;
    }
    EXPECT_EQ(testPhoneErrorText(*texts, TestPhoneException::unauthenticated()), texts->somethingWentWrong());
    // The message equals a known code, but only a TestPhoneException is matched by code, so the
    // general text is shown.
    EXPECT_EQ(testPhoneErrorText(*texts, std::runtime_error("wrong")), texts->somethingWentWrong());
}

TEST(TestPhoneList, StartsFromTheAccountDocumentsTextPhones)
{
    using firestore::Map;
    // The source yields no HTTP access, which is enough here because adopting account data only
    // reads the map.
    TestPhoneApi api{[] { return std::optional<AuthedHttp>(); }};
    api.adoptAccountData(Map{{"name", "Demo"}});
    EXPECT_EQ(api.phones(), std::nullopt) << "no list before an answer brought one";
    // The number 5 among the phones is skipped and does not spoil the list; the two text entries
    // keep their order.
    api.adoptAccountData(Map{{"testMessages", Map{{"phones", firestore::Array{"+3851", 5, "+3852"}}}}});
    EXPECT_EQ(api.phones(), (QStringList{QStringLiteral("+3851"), QStringLiteral("+3852")}));
    // Account data that has testMessages but no phones means an empty list, and it replaces the
    // two numbers held so far. Data without testMessages, as in the first call, leaves the list
    // unset.
    api.adoptAccountData(Map{{"testMessages", Map{{"freeLeft", 4}}}});
    EXPECT_EQ(api.phones(), QStringList());
}

} // namespace
} // namespace merovin
