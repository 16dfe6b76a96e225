/*
 * Sends HTTP requests to the sandbox's endpoints for team members, invitations and locations, and
 * checks the answers as well as the documents behind them. Each test starts from two accounts, one
 * acting as owner and one as a stranger, written straight into the document store. Requests go
 * through team() for the signed-in owner or teamAs() for other credentials. An invitation becomes
 * a membership through accept(), which needs the id returned by the creating POST, so tests create
 * first and accept afterwards.
 */
#include "sandbox_fixture.h"

#include <set>

namespace merovin::sandbox::test {
namespace {

// Holds the two signed-up accounts for the tests. The owner has two locations and the other
// account has one, so a listing that ignored the account would show three.
class TeamApiTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        SandboxFixture::SetUp();
        // The uids come from signUp(), and both the `users/` paths and the `userId` fields below
        // are built from them, so the sign-ups have to come first.
        owner_ = signUp("owner@example.test");
        other_ = signUp("other@example.test");
        put("users/" + owner_.uid, {{"apiKey", "owner-key"}, {"email", "owner@example.test"}});
        put("users/" + other_.uid, {{"apiKey", "other-key"}});
        put("locations/front", {{"userId", owner_.uid}, {"name", "Front desk"}});
        put("locations/studio", {{"userId", owner_.uid}, {"name", "Studio"}});
        put("locations/elsewhere", {{"userId", other_.uid}, {"name", "Elsewhere"}});
    }
    // Writes to the store behind the endpoints, with no credentials and no request validation.
    // Tests can therefore set up states that the API itself would not create for them, such as a
    // membership without an invitation.
    void put(const std::string& path, firestore::Map fields)
    {
        StoredDocument document;
        document.path = path;
        document.fields = std::move(fields);
        app_->documents().put(document);
    }
    // As the owner, signed in.
    HttpResponse team(const QByteArray& method, const QByteArray& target, const Json& body = nullptr)
    {
        // The empty key keeps X-API-Key out of the request, so the answer depends on the token and
        // the account header alone.
        return teamAs(owner_.idToken, owner_.uid, {}, method, target, body);
    }
    // With the ID token acting in `account`, or with the API key alone.
    HttpResponse teamAs(const QByteArray& idToken, const std::string& account, const QByteArray& key,
                        const QByteArray& method, const QByteArray& target, const Json& body = nullptr)
    {
        HttpHeaders headers;
        if (!key.isEmpty()) {
            headers.set("X-API-Key", key);
        }
        // The account header goes along only with a token. A call with neither token nor key
        // therefore carries no credentials at all, which is the 401 case of the first test.
        if (!idToken.isEmpty()) {
            headers.set("X-Merovin-Account", QByteArray::fromStdString(account));
        }
        return call(method, target, body, idToken, headers);
    }
    // A valid invitation that the tests use as it is or spoil in one place. Its four permissions
    // and the primary location `studio` are checked again on the resulting membership, so a change
    // here has to be carried over there.
    Json viewerInvitation(const std::string& email = "ana@example.test")
    {
        return {{"email", email},
                {"permissions", {"templates.viewAll", "passes.viewAll", "analytics.view", "settings.view"}},
                {"role", "VIEWER"},
                {"templateIds", Json::array()},
                {"locationIds", {"studio", "front"}},
                {"primaryLocationId", "studio"}};
    }
    // Acts with the sandbox's admin key and no ID token. The status is left to the caller, because
    // one test accepts the same invitation twice and expects 200 and then 404.
    HttpResponse accept(const std::string& invitationId)
    {
        HttpHeaders headers;
        headers.set("X-Sandbox-Admin-Key", adminKey());
        return call("POST", "/sandbox/v1/acceptInvitation", {{"invitationId", invitationId}}, {}, headers);
    }

    SignedIn owner_;
    SignedIn other_;
};

// The key alone does not tell who holds it: the account's staff logins read it for their desk work.
TEST_F(TeamApiTest, OnlyTheOwnerSignedInReachesTheTeam)
{
    // The member has an active membership with the admin role and even the permission to manage
    // permissions. The 403 below thus comes from not being the owner, not from a missing right.
    const SignedIn member = signUp("member@example.test");
    put("memberships/m-admin", {{"userId", member.uid},
                                {"accountId", owner_.uid},
                                {"status", "active"},
                                {"role", "admin"},
                                {"permissions", firestore::Array{firestore::Value("users.managePermissions")}}});
    // The two refusals differ on purpose: 403 answers a caller who is recognised but not allowed,
    // 401 a caller with no credentials or an unknown key.
    for (const char* target : {"/api/users/sub-accounts", "/api/users/invitations", "/api/locations"}) {
        EXPECT_EQ(team("GET", target).status, 200) << target;
        EXPECT_EQ(teamAs(member.idToken, owner_.uid, {}, "GET", target).status, 403) << target << " as a team admin";
        EXPECT_EQ(teamAs({}, {}, "owner-key", "GET", target).status, 403) << target << " with the key alone";
        EXPECT_EQ(teamAs({}, {}, {}, "GET", target).status, 401) << target << " without credentials";
        EXPECT_EQ(teamAs({}, {}, "wrong-key", "GET", target).status, 401) << target;
    }
    EXPECT_EQ(teamAs(member.idToken, owner_.uid, {}, "POST", "/api/users/invitations", viewerInvitation()).status, 403);
    EXPECT_EQ(teamAs({}, {}, "owner-key", "POST", "/api/users/invitations", viewerInvitation()).status, 403);
    // Searches the raw body for the start of the default invitation's e-mail, so an invitation
    // stored in spite of the 403 would show up whatever the shape of the JSON.
    EXPECT_EQ(team("GET", "/api/users/invitations").body.contains("ana@"), false) << "nothing was written";
}

TEST_F(TeamApiTest, LocationsAreTheOwnAccountsOnly)
{
    const Json locations = json(team("GET", "/api/locations"))["locations"];
    // Stops the test here when the count is wrong, since the next lines index into the array.
    ASSERT_EQ(locations.size(), 2u);
    // Compares the whole object, so an additional member such as `userId` in the answer fails the
    // test. The second entry is checked by id only.
    EXPECT_EQ(locations[0], Json({{"id", "front"}, {"name", "Front desk"}}));
    EXPECT_EQ(locations[1]["id"], "studio");
}

TEST_F(TeamApiTest, AnInvitationIsListedUntilAcceptedAndThenTheMembershipGrantsItsPermissions)
{
    // The invitee signs up with the e-mail that viewerInvitation() uses by default. That address
    // is all the login and the invitation have in common, and the membership is later looked up
    // under this login's uid.
    const SignedIn invitee = signUp("ana@example.test");
    const HttpResponse created = team("POST", "/api/users/invitations", viewerInvitation());
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    const std::string id = json(created)["id"];

    const Json listed = json(team("GET", "/api/users/invitations"))["invitations"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["email"], "ana@example.test");
    EXPECT_EQ(listed[0]["status"], "pending");
    EXPECT_FALSE(listed[0].contains("displayName")) << "an empty name is not stored";

    ASSERT_EQ(accept(id).status, 200);
    EXPECT_EQ(accept(id).status, 404) << "accepted once";
    // Acceptance changes the status but leaves the invitation in the list.
    EXPECT_EQ(json(team("GET", "/api/users/invitations"))["invitations"][0]["status"], "accepted");

    // The membership's document id is the account's uid, an underscore and the member's uid.
    const auto membership = app_->documents().get("memberships/" + owner_.uid + "_" + invitee.uid);
    ASSERT_TRUE(membership);
    EXPECT_EQ(membership->fields.find("status")->asString(), "active");
    EXPECT_EQ(membership->fields.find("role")->asString(), "VIEWER");
    EXPECT_EQ(membership->fields.find("permissions")->asArray().size(), 4u);
    EXPECT_EQ(membership->fields.find("invitedByEmail")->asString(), "owner@example.test");
    EXPECT_EQ(membership->fields.find("primaryLocationId")->asString(), "studio");
    EXPECT_EQ(membership->fields.find("accountCountry"), nullptr) << "the account has no country";

    const Json members = json(team("GET", "/api/users/sub-accounts"))["subAccounts"];
    ASSERT_EQ(members.size(), 1u);
    // The API identifies a member by the uid of the login, not by the id of the membership
    // document. PATCH and DELETE take the same uid as `userId`.
    EXPECT_EQ(members[0]["id"], invitee.uid);
    EXPECT_EQ(members[0]["email"], "ana@example.test");
    EXPECT_EQ(members[0]["isActive"], true);
}

// The team login's forms read the account's country from the membership, never from the owner's users document.
TEST_F(TeamApiTest, AnAcceptedMembershipCarriesTheAccountsCountryAndNothingSecret)
{
    // Writes the owner's document again with a country, which the one from SetUp lacks, and with a
    // private key that must stay behind. The API key and e-mail are repeated so that the account
    // is otherwise as before.
    put("users/" + owner_.uid, {{"apiKey", "owner-key"},
                                {"email", "owner@example.test"},
                                {"country", "HR"},
                                {"privateKey", firestore::Map{{"pem", "reader-key"}}}});
    const SignedIn invitee = signUp("ana@example.test");
    const HttpResponse created = team("POST", "/api/users/invitations", viewerInvitation());
    ASSERT_EQ(created.status, 201) << created.body.toStdString();
    ASSERT_EQ(accept(json(created)["id"]).status, 200);

    const auto membership = app_->documents().get("memberships/" + owner_.uid + "_" + invitee.uid);
    ASSERT_TRUE(membership);
    ASSERT_NE(membership->fields.find("accountCountry"), nullptr);
    EXPECT_EQ(membership->fields.find("accountCountry")->asString(), "HR");
    // The complete list of fields a membership may have. The loop reports a field outside it by
    // name, so a newly added membership field has to be entered here too. A listed field that is
    // absent, such as an empty `displayName`, does not fail the loop.
    const std::set<std::string> carried = {"userId",      "accountId",         "status",        "role",
                                           "permissions", "invitedByEmail",    "email",         "displayName",
                                           "locationIds", "primaryLocationId", "accountCountry"};
    for (const auto& entry : membership->fields) {
        EXPECT_EQ(carried.count(entry.key), 1u) << entry.key << " copied into the membership";
    }
}

TEST_F(TeamApiTest, AnOwnerOnlyPermissionIsRefusedAndNothingIsWritten)
{
    Json invitation = viewerInvitation();
    // The rest of the invitation is valid, so this one entry has to be the cause of the 403, and
    // the error text must name it.
    invitation["permissions"].push_back("settings.apiKeys");
    const HttpResponse refused = team("POST", "/api/users/invitations", invitation);
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(json(refused)["error"].get<std::string>().find("settings.apiKeys"), std::string::npos);
    EXPECT_TRUE(json(team("GET", "/api/users/invitations"))["invitations"].empty());

    put("memberships/m1", {{"userId", "u1"},
                           {"accountId", owner_.uid},
                           {"status", "active"},
                           {"permissions", firestore::Array{firestore::Value("passes.viewAll")}}});
    // Mixes a permission the member already has with one that is refused. The stored list must
    // still have its single entry afterwards, which shows that the update is turned down as a
    // whole and not applied in part.
    const HttpResponse update = team("PATCH", "/api/users/sub-accounts",
                                     {{"userId", "u1"},
                                      {"displayName", "Ana"},
                                      {"isActive", true},
                                      {"permissions", {"passes.viewAll", "companies.edit"}}});
    EXPECT_EQ(update.status, 403);
    EXPECT_EQ(app_->documents().get("memberships/m1")->fields.find("permissions")->asArray().size(), 1u);
}

TEST_F(TeamApiTest, BadInvitationsAreRefused)
{
    // One way to spoil the valid invitation: `member` is the JSON key whose value is replaced by
    // `value`.
    struct Case {
        const char* name;
        const char* member;
        Json value;
        int status;
    };
    // The strings with a NUL are built with an explicit length, because a plain literal would end
    // at the NUL: `VIEWER` has six characters and the NUL makes seven. Without the length the case
    // would send the valid role `VIEWER` and get 201 instead of 400.
    const std::vector<Case> cases = {
        {"an e-mail without @", "email", "ana.example.test", 400},
        {"an e-mail without a domain", "email", "x@", 400},
        {"an e-mail without a name", "email", "@example.test", 400},
        {"a domain without a dot", "email", "ana@example", 400},
        {"an e-mail with a space", "email", "ana horvat@example.test", 400},
        {"another account's location", "locationIds", Json::array({"elsewhere"}), 400},
        {"a permission that is no string", "permissions", Json::array({1}), 400},
        {"a role that is no string", "role", 3, 400},
        {"a role that no preset names", "role", "SUPERVISOR", 400},
        {"a preset's name in another case", "role", "viewer", 400},
        {"a role with a trailing NUL", "role", std::string("VIEWER\0", 7), 400},
        {"a role with a zero-width space", "role", "ADMIN\u200b", 400},
        {"the owner with a trailing NUL", "role", std::string("owner\0", 6), 400},
    };
    for (const Case& c : cases) {
        // Starts from a fresh copy each time, so one case's bad value does not carry over into the
        // next.
        Json invitation = viewerInvitation();
        invitation[c.member] = c.value;
        EXPECT_EQ(team("POST", "/api/users/invitations", invitation).status, c.status) << c.name;
    }
    EXPECT_TRUE(json(team("GET", "/api/users/invitations"))["invitations"].empty());
}

TEST_F(TeamApiTest, AMemberIsUpdatedAndRemovedAndAnInvitationCancelledWithinTheOwnAccountOnly)
{
    // One member for each account, the first with a role but no permission list, so the PATCH
    // below has to replace the role with a list.
    put("memberships/m1", {{"userId", "u1"},
                           {"accountId", owner_.uid},
                           {"status", "active"},
                           {"role", "staff"},
                           {"email", "ivo@example.test"}});
    put("memberships/m2", {{"userId", "u2"}, {"accountId", other_.uid}, {"status", "active"}});
    // The spaces around the name are sent on purpose, since the member must be listed as `Ivo`.
    const HttpResponse updated = team("PATCH", "/api/users/sub-accounts",
                                      {{"userId", "u1"},
                                       {"displayName", " Ivo "},
                                       {"isActive", false},
                                       {"permissions", {"templates.viewAll", "passes.viewAll"}}});
    ASSERT_EQ(updated.status, 200) << updated.body.toStdString();
    const Json member = json(team("GET", "/api/users/sub-accounts"))["subAccounts"][0];
    EXPECT_EQ(member["displayName"], "Ivo");
    EXPECT_EQ(member["isActive"], false);
    EXPECT_EQ(member["permissions"], Json({"templates.viewAll", "passes.viewAll"}));
    EXPECT_FALSE(app_->documents().get("memberships/m1")->fields.contains("role")) << "the list alone decides";

    EXPECT_EQ(team("DELETE", "/api/users/sub-accounts?userId=u2").status, 404) << "another account's member";
    EXPECT_TRUE(app_->documents().get("memberships/m2"));
    EXPECT_EQ(team("DELETE", "/api/users/sub-accounts?userId=u1").status, 200);
    EXPECT_TRUE(json(team("GET", "/api/users/sub-accounts"))["subAccounts"].empty());

    const std::string id = json(team("POST", "/api/users/invitations", viewerInvitation()))["id"];
    // The other owner is properly signed in to their own account and gets 404, as for an id that
    // does not exist. The owner's DELETE that follows succeeds only if this one left the
    // invitation in place.
    EXPECT_EQ(
        teamAs(other_.idToken, other_.uid, {}, "DELETE", ("/api/users/invitations?invitationId=" + id).c_str()).status,
        404);
    EXPECT_EQ(team("DELETE", ("/api/users/invitations?invitationId=" + id).c_str()).status, 200);
    EXPECT_TRUE(json(team("GET", "/api/users/invitations"))["invitations"].empty());
}

TEST_F(TeamApiTest, ClientsCannotReadInvitationsAsDocuments)
{
    // The reader is the very account the invitation belongs to, so the refusal cannot be put down
    // to a foreign account.
    const SignedIn owner = signUp("owner2@example.test");
    put("team_invitations/i1", {{"accountId", owner.uid}, {"email", "x@example.test"}, {"status", "pending"}});
    const HttpResponse read = call("GET", docs() + "/team_invitations/i1", nullptr, owner.idToken);
    // The exact refusal status is left open; what counts is that the read does not succeed and the
    // e-mail is not in the body.
    EXPECT_NE(read.status, 200);
    EXPECT_FALSE(read.body.contains("x@example.test"));
}

} // namespace
} // namespace merovin::sandbox::test
