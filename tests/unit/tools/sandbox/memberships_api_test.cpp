/*
 * Signs up two people, stores businesses and memberships for them, and asks the memberships route
 * for each caller's list. The caller comes from the id token alone, so the same request gives
 * different lists. Business names are joined in from the users documents by accountId.
 */
#include "sandbox_fixture.h"

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

// A person on the team of two businesses (one of them without a name) and formerly of a third.
class MembershipsApiTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        // The base fixture must come first, since signUp() and put() both work on the running app.
        SandboxFixture::SetUp();
        member_ = signUp("ana@example.test");
        other_ = signUp("other@example.test");
        put("users/gym", {{"companyName", "Gym Sava"}, {"email", "gym@example.test"}});
        // An empty company name is stored on purpose: the answer leaves companyName out for this
        // business.
        put("users/studio", {{"companyName", ""}, {"email", "studio@example.test"}});
        put("users/former", {{"companyName", "Former Bar"}});
        put("memberships/m-gym", {{"userId", member_.uid},
                                  {"accountId", "gym"},
                                  {"status", "active"},
                                  {"role", "EDITOR"},
                                  {"permissions", firestore::Array{"passes.viewAll"}}});
        // Without role and permissions; the answer fills in "" and [] for them.
        put("memberships/m-studio", {{"userId", member_.uid}, {"accountId", "studio"}, {"status", "active"}});
        put("memberships/m-former", {{"userId", member_.uid}, {"accountId", "former"}, {"status", "inactive"}});
        put("memberships/o-gym", {{"userId", other_.uid}, {"accountId", "gym"}, {"status", "active"}});
    }
    // Writes to the store directly, past the HTTP routes and their access rules, so that
    // memberships and foreign accounts can be set up freely.
    void put(const std::string& path, Map fields)
    {
        StoredDocument document;
        document.path = path;
        document.fields = std::move(fields);
        app_->documents().put(document);
    }

    SignedIn member_;
    SignedIn other_;
};

TEST_F(MembershipsApiTest, ListsTheCallersActiveMembershipsWithTheBusinessNames)
{
    const HttpResponse answer = call("GET", "/api/memberships", nullptr, member_.idToken);
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    // Comparing the whole body also proves what is absent: the inactive m-former and the other
    // person's o-gym.
    EXPECT_EQ(json(answer), Json::parse(R"({"memberships":[
        {"id":"m-gym","accountId":"gym","role":"EDITOR","permissions":["passes.viewAll"],"status":"active",
         "companyName":"Gym Sava"},
        {"id":"m-studio","accountId":"studio","role":"","permissions":[],"status":"active"}]})"));
    EXPECT_EQ(json(call("GET", "/api/memberships", nullptr, other_.idToken))["memberships"].size(), 1u)
        << "only the caller's own";
}

TEST_F(MembershipsApiTest, RefusesACallerWithoutAValidTokenAndAnotherMethod)
{
    EXPECT_EQ(call("GET", "/api/memberships").status, 401);
    EXPECT_EQ(call("GET", "/api/memberships", nullptr, "not-a-token").status, 401);
    // The token is valid here, so the 405 is due to the method.
    EXPECT_EQ(call("POST", "/api/memberships", Json::object(), member_.idToken).status, 405);
}

} // namespace
} // namespace merovin::sandbox::test
