/*
 * Exercises the sandbox's plan and price endpoints as two accounts, one of which owns company c1.
 * The tests check who may act on what, then confirm it from the stored plan document or the list
 * of recorded prices. They also arm faults through the admin endpoint, which later requests to the
 * same path then use up one by one.
 */
#include "sandbox_fixture.h"

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

class PaymentStandIn : public SandboxFixture {
protected:
    void SetUp() override
    {
        SandboxFixture::SetUp();
        owner_ = signUp("owner@example.test");
        other_ = signUp("other@example.test");
        // Both modes have a connected account and differ in chargesEnabled, so a refusal in live
        // cannot come from a missing account id.
        const Map connect{{"test", Map{{"connectedAccountId", "acct_t"}, {"chargesEnabled", true}}},
                          {"live", Map{{"connectedAccountId", "acct_l"}, {"chargesEnabled", false}}}};
        ASSERT_EQ(
            commit(owner_.idToken, {update("companies/c1", Map{{"userId", owner_.uid}, {"stripeConnect", connect}})})
                .status,
            200);
    }

    // The company is c1 whoever calls, so passing other_ makes it a request for another account's
    // company.
    HttpResponse createPrice(const SignedIn& caller, const char* mode)
    {
        return call("POST", "/api/stripe/prices/create",
                    {{"companyId", "c1"}, {"mode", mode}, {"amount", 1250}, {"currency", "eur"}, {"type", "one_time"}},
                    caller.idToken);
    }

    Json prices()
    {
        return json(call("POST", "/sandbox/v1/stripePrices", Json::object(), {},
                         {{"X-Sandbox-Admin-Key", adminKey()}}))["prices"];
    }

    void arm(const char* path, const char* action)
    {
        // ASSERT_EQ needs a void function and leaves only arm when it fails; the calling test then
        // carries on with the failure recorded.
        ASSERT_EQ(call("POST", "/sandbox/v1/apiFault", {{"path", path}, {"action", action}}, {},
                       {{"X-Sandbox-Admin-Key", adminKey()}})
                      .status,
                  200);
    }

    SignedIn owner_;
    SignedIn other_;
};

TEST_F(PaymentStandIn, APlanIsStoredInTheCallersAccountUnderAnIdOfTheServer)
{
    // The body claims an id and another account as owner. Both are ignored and not refused: the
    // plan gets a new id and the caller's uid.
    const HttpResponse created =
        call("POST", "/api/membership/plans",
             {{"id", "mine"}, {"name", "Gold"}, {"userId", other_.uid}, {"isActive", true}, {"price", 12.5}},
             owner_.idToken);
    ASSERT_EQ(created.status, 201);
    const std::string id = json(created)["plan"]["id"].get<std::string>();
    EXPECT_NE(id, "mine");
    // Read back from the document store, so the check is on what was saved and not on what the
    // reply says.
    const Json fields = json(
        call("GET", docs() + "/membership_plans/" + QByteArray::fromStdString(id), nullptr, owner_.idToken))["fields"];
    EXPECT_EQ(fields["userId"]["stringValue"], owner_.uid);
    EXPECT_EQ(call("POST", "/api/membership/plans", {{"name", "Gold"}}).status, 401);
}

TEST_F(PaymentStandIn, APlanIsTiedOnlyToATemplateOfTheCallersAccount)
{
    ASSERT_EQ(commit(owner_.idToken, {update("templates/own", Map{{"userId", owner_.uid}})}).status, 200);
    ASSERT_EQ(commit(other_.idToken, {update("templates/theirs", Map{{"userId", other_.uid}})}).status, 200);
    // An empty string and null both mean no template. A foreign template gives 403 and an absent
    // one 404, while "own/../theirs" and the number 12 are refused for their form with 400,
    // without the path being resolved to "theirs".
    const struct {
        Json templateId;
        int status;
    } cases[] = {{"own", 201},           {"", 201}, {nullptr, 201}, {"theirs", 403}, {"missing", 404},
                 {"own/../theirs", 400}, {12, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId.dump());
        EXPECT_EQ(
            call("POST", "/api/membership/plans", {{"name", "Gold"}, {"templateId", c.templateId}}, owner_.idToken)
                .status,
            c.status);
    }
}

TEST_F(PaymentStandIn, PricesOnlyForTheCompanysAccountInAModeThatTakesPayments)
{
    const HttpResponse made = createPrice(owner_, "test");
    ASSERT_EQ(made.status, 200);
    EXPECT_EQ(json(made)["connectedAccountId"], "acct_t");
    EXPECT_EQ(json(made)["mode"], "test");
    EXPECT_EQ(createPrice(owner_, "live").status, 400) << "charges are not enabled in live";
    EXPECT_EQ(createPrice(other_, "test").status, 404) << "another account's company";

    const std::string priceId = json(made)["priceId"].get<std::string>();
    const Json archive{{"companyId", "c1"}, {"mode", "test"}, {"priceId", priceId}};
    // Tried before the owner archives the price, while there is still an active price that a wrong
    // caller could archive.
    EXPECT_EQ(call("POST", "/api/stripe/prices/archive", archive, other_.idToken).status, 404);
    EXPECT_EQ(call("POST", "/api/stripe/prices/archive", archive, owner_.idToken).status, 200);
    const Json recorded = prices();
    // The refused requests, in live and by the other account, recorded nothing. Archiving keeps
    // the entry with its amount and only turns active to false.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]["priceId"], priceId);
    EXPECT_EQ(recorded[0]["amount"], 1250);
    EXPECT_EQ(recorded[0]["connectedAccountId"], "acct_t");
    EXPECT_EQ(recorded[0]["active"], false);
}

TEST_F(PaymentStandIn, ArmedFaultsRefuseOrDropTheNextRequestWithoutActing)
{
    // Faults armed on one path queue up and are used in the order they were armed: 402 for
    // "refuse", then 503 for "drop", and the third request goes through.
    arm("/api/stripe/prices/create", "refuse");
    arm("/api/stripe/prices/create", "drop");
    EXPECT_EQ(createPrice(owner_, "test").status, 402);
    EXPECT_EQ(createPrice(owner_, "test").status, 503);
    EXPECT_TRUE(prices().empty());
    EXPECT_EQ(createPrice(owner_, "test").status, 200) << "a fault is used up by one request";
    arm("/api/membership/plans", "refuse");
    // The same "refuse" gives 400 here and 402 for prices, so the status depends on the path.
    EXPECT_EQ(call("POST", "/api/membership/plans", {{"name", "Gold"}}, owner_.idToken).status, 400);
    EXPECT_EQ(call("POST", "/sandbox/v1/apiFault", {{"path", "/api/membership/plans"}, {"action", "explode"}}, {},
                   {{"X-Sandbox-Admin-Key", adminKey()}})
                  .status,
              400);
}

} // namespace
} // namespace merovin::sandbox::test
