#include "app/services/companies/certificate_upload.h"
#include "app/services/companies/stripe_service.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

MembershipPlan plan(const char* name, double price, StripeBillingType billing)
{
    MembershipPlan p;
    p.name = QString::fromUtf8(name);
    p.description = QStringLiteral("All week");
    p.price = price;
    p.stripeBillingType = billing;
    p.duration = 3;
    p.durationUnit = DurationUnit::month;
    return p;
}

TEST(PlanPriceBody, KeysInOrderWithCentsAndNulls)
{
    const Json oneTime = stripePriceBody("u", "c", "test", plan("Gold", 9.99, StripeBillingType::oneTime));
    std::vector<std::string> keys;
    for (const auto& [key, value] : oneTime.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"userId", "companyId", "mode", "name", "nameEn", "description", "amount",
                                              "currency", "type", "interval", "intervalCount"}));
    EXPECT_EQ(oneTime["amount"], 999);
    EXPECT_EQ(oneTime["currency"], "eur");
    EXPECT_EQ(oneTime["type"], "one_time");
    EXPECT_TRUE(oneTime["interval"].is_null());
    EXPECT_TRUE(oneTime["intervalCount"].is_null());
    EXPECT_TRUE(oneTime["nameEn"].is_null());

    const Json recurring = stripePriceBody("u", "c", "live", plan("Gold", 12.5, StripeBillingType::recurring));
    EXPECT_EQ(recurring["type"], "recurring");
    EXPECT_EQ(recurring["interval"], "month");
    EXPECT_EQ(recurring["intervalCount"], 3);
}

TEST(PlanPriceBody, EnglishNameJoinsOnlyWhenItDiffers)
{
    struct Case {
        const char* english;
        const char* name;
    };
    for (const Case& c : {Case{"gold", "Gold"}, Case{"Gold membership", "Gold / Gold membership"}, Case{"", "Gold"}}) {
        MembershipPlan p = plan("Gold", 1, StripeBillingType::oneTime);
        p.localizedNames = std::map<QString, QString>{{QStringLiteral("en"), QString::fromUtf8(c.english)}};
        const Json body = stripePriceBody("u", "c", "test", p);
        EXPECT_EQ(body["name"], c.name) << c.english;
        EXPECT_EQ(body["nameEn"], c.english);
    }
}

TEST(ConnectAddress, OnlySecureOrLoopbackAddressesOpen)
{
    for (const char* url : {"https://connect.stripe.com/oauth?x=1", "http://127.0.0.1:8080/stripe-standin/authorize"}) {
        EXPECT_TRUE(isOpenableConnectUrl(QUrl(QString::fromUtf8(url)))) << url;
    }
    for (const char* url : {"http://example.com/", "file:///etc/passwd", "javascript:alert(1)", "https://", ""}) {
        EXPECT_FALSE(isOpenableConnectUrl(QUrl(QString::fromUtf8(url)))) << url;
    }
}

TEST(CertificateAnswer, KeepsTheDetailsAndDropsTheKeyAndChain)
{
    const Json details{{"subject", "CN=Kavana"},
                       {"issuer", "CN=Test CA"},
                       {"serial_number", "0A"},
                       {"valid_from", "2026-01-01"},
                       {"valid_to", "2027-01-01"}};
    const Pkcs12Result result = Pkcs12Result::fromJson(Json{{"certificate_details", details},
                                                            {"private_key_pem", "-----BEGIN PRIVATE KEY-----"},
                                                            {"additional_certificates", nullptr}});
    EXPECT_EQ(result.details.subject, QStringLiteral("CN=Kavana"));
    EXPECT_EQ(result.chainLength, 0);

    Json missing = details;
    missing.erase("valid_to");
    try {
        Pkcs12Result::fromJson(Json{{"certificate_details", missing}});
        FAIL() << "a missing valid_to is refused";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Exception: Error parsing PKCS#12 response: valid_to is missing or not a text");
        EXPECT_EQ(error.failureCode(), (ErrorCode{"certificates", "upload-failed"}));
    }
    EXPECT_THROW(Pkcs12Result::fromJson(Json{{"certificate_details", details}, {"additional_certificates", "x"}}),
                 std::exception);
}

} // namespace
} // namespace merovin
