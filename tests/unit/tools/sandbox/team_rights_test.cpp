/*
 * Checks a table of requests, built by writes(), against the rights of different logins to a
 * seeded demo business. Each entry names the permission a team member needs and knows how to send
 * itself, and expectRights() runs the table for one login with a predicate that says which entries
 * must pass. The requests really are carried out, one after another on the same app, so a passing
 * entry changes the data that later entries meet. A new screen action is covered by adding one
 * entry to the table.
 */
#include "sandbox_fixture.h"
#include "tests/support/test_paths.h"
#include "tools/sandbox/api/body_values.h"

#include <QFile>
#include <functional>

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

// Used with an empty token, so that api() sends it as X-API-Key and names no account.
constexpr const char* kOwnersKey = "sandbox-demo-pass-api-key";

// Who calls the demo business: an ID token acting in it, or the business's API key alone.
struct Login {
    QByteArray token;
    QByteArray key;
};

class TeamRightsTest : public SandboxFixture {
protected:
    // One write (or read) that a screen offers. `permission`: what a team member needs; nullptr for what stays
    // the owner's own (refused to every team member and to the desk).
    struct Write {
        // The entries are built by position, so the order of these fields matters to the helpers
        // below; a new field belongs at the end, with a default.
        const char* what;
        const char* permission;
        // Takes the fixture as an argument because the table is built by static functions that
        // have no test object to capture.
        std::function<HttpResponse(TeamRightsTest&, const Login&)> send;
        bool needsToken = false; // the API key alone does not reach it (documents, storage, doors)
        // An entry expected to answer 400 or 404 gets past the rights check and then fails on its
        // content. That way the right can be tested without a valid certificate or upload.
        int passedStatus = 0;    // the answer once past the rights check: below 300, or this status
        int refusedStatus = 403; // a document refused to a reader is answered as missing
    };

    // Loads the demo business from its JSON file and adds the invoice PDF, which the table reads
    // back under the same bucket and object path. A failed ASSERT here keeps the test body from
    // running on an empty store.
    void SetUp() override
    {
        SandboxFixture::SetUp();
        QFile file(merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(app_->seedIfEmpty(file.fileName()));
        app_->objects().put(QStringLiteral("merovin-sandbox.appspot.com"),
                            QStringLiteral("invoices/demo-owner/demo-invoice-01.pdf"), QStringLiteral("demo-owner"),
                            QStringLiteral("application/pdf"), "%PDF-1.4 invoice", kStartMs * 1'000'000);
    }

    QByteArray signIn(const char* email, const char* password)
    {
        const HttpResponse answer = call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
                                         {{"email", email}, {"password", password}, {"returnSecureToken", true}});
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. After a
        // failed sign-in the test is marked as failed but goes on, with an empty token if the
        // answer has none.
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return QByteArray::fromStdString(json(answer).value("idToken", ""));
    }

    // A new login holding an active membership of the demo business with the role and list.
    QByteArray teamMember(const std::string& email, const std::string& role, const std::vector<std::string>& list)
    {
        const SignedIn login = signUp(email);
        firestore::Array permissions;
        for (const std::string& permission : list) {
            permissions.emplace_back(permission);
        }
        // The membership goes straight into the store, without an invitation, so the role and list
        // can be any combination, including an empty role or a `*`. The uid in the path gives each
        // login a document of its own.
        StoredDocument membership;
        membership.path = "memberships/t-" + login.uid;
        membership.fields = Map{{"userId", login.uid},
                                {"accountId", "demo-owner"},
                                {"status", "active"},
                                {"role", role},
                                {"permissions", permissions}};
        app_->documents().put(membership);
        return login.idToken;
    }

    // Sets the given fields of the document, creating it when missing.
    static Json patch(const std::string& path, const Map& fields)
    {
        // The mask names exactly the fields given. Patching a pass with `isValid` alone yields the
        // mask [`isValid`], and its other fields stay as they are; without the mask the write
        // would replace the whole document.
        Json write = update(path, fields);
        Json mask = Json::array();
        for (const auto& entry : fields) {
            mask.push_back(entry.key);
        }
        write["updateMask"] = {{"fieldPaths", mask}};
        return write;
    }
    static Json remove(const std::string& path) { return {{"delete", name(path)}}; }
    // What a scan writes on the pass it admits.
    static Json scanStamp(const std::string& path)
    {
        // Combines a masked update of one field with a server-side increment in a single write, so
        // the rights check has to accept both parts together. The increment is the string `1`
        // because Firestore's JSON form carries integers as strings.
        Json write = patch(path, Map{{"lastScanned", std::int64_t{1'767'607'200'000}}});
        write["updateTransforms"] = {{{"fieldPath", "scanCount"}, {"increment", {{"integerValue", "1"}}}}};
        return write;
    }

    HttpResponse api(const QByteArray& method, const QByteArray& target, const Json& body, const Login& login)
    {
        HttpHeaders headers;
        // Without a key, the request asks to act in the demo business whoever the token belongs
        // to. This lets the second business knock at the demo account instead of working in its
        // own.
        if (login.key.isEmpty()) {
            headers.set("X-Merovin-Account", "demo-owner");
        } else {
            headers.set("X-API-Key", login.key);
        }
        return call(method, target, body, login.token, headers);
    }

    static Write document(const char* what, const char* permission, Json write)
    {
        // The write is captured by value, as the lambda runs after this function has returned.
        // Only the token is passed on, so these entries are marked as needing one.
        return {what, permission,
                [write](TeamRightsTest& test, const Login& login) { return test.commit(login.token, {write}); }, true};
    }
    static Write rest(const char* what, const char* permission, QByteArray method, QByteArray target, Json body,
                      int passedStatus = 0)
    {
        // Leaves `needsToken` false, so these entries also run with the API key alone.
        return {what, permission,
                [method, target, body](TeamRightsTest& test, const Login& login) {
                    return test.api(method, target, body, login);
                },
                false, passedStatus};
    }
    // The pass's customFields as stored with its arrivals `raisedBy` higher: one is what a scan sends.
    static Write arrival(const char* what, const char* permission, int raisedBy)
    {
        // Reads the pass when the request is sent, not when the table is built, so the number is
        // relative to what is stored at that moment. If the pass holds `4`, a raise by 1 sends `5`
        // and a raise by 2 sends `6`, with the other custom fields unchanged. The seeded pass must
        // have `membershipArrivals` as a numeric string, or std::stoi throws.
        return {what, permission, [raisedBy](TeamRightsTest& test, const Login& login) {
                    const std::optional<StoredDocument> pass =
                        test.app_->documents().get("passes/demo-pass-petra-visits");
                    Json custom = documentJson(*pass->fields.find("customFields"));
                    const int arrivals = std::stoi(custom["membershipArrivals"].get<std::string>());
                    custom["membershipArrivals"] = std::to_string(arrivals + raisedBy);
                    return test.api("PATCH", "/api/pass", {{"id", "demo-pass-petra-visits"}, {"customFields", custom}},
                                    login);
                }};
    }
    // The door endpoints take the signed-in person's token.
    static Write door(const char* what, const char* permission, QByteArray method, QByteArray target, Json body)
    {
        // Built like any other REST entry and then marked, so a run with the key alone leaves it
        // out.
        Write write = rest(what, permission, std::move(method), std::move(target), std::move(body));
        write.needsToken = true;
        return write;
    }
    static Write read(const char* what, const char* permission, QByteArray target, int refusedStatus)
    {
        // Takes the refused status from the caller, because the two invoice reads differ: the
        // document is answered with 404 and the PDF with 403.
        return {what,
                permission,
                [target](TeamRightsTest& test, const Login& login) {
                    return test.call("GET", target, nullptr, login.token);
                },
                true,
                0,
                refusedStatus};
    }

    // Every write the screens offer in the demo business, each on its own record.
    static std::vector<Write> writes()
    {
        // New documents name the demo owner as their user whoever sends them. A login of another
        // business therefore tries to write into the demo business, not into its own.
        const Map owned{{"userId", "demo-owner"}, {"name", "Written by a login"}};
        const Json opening = {
            {"locationId", "demo-savska"}, {"serialNumber", "ZK-7781"}, {"doorId", 1}, {"seconds", 3}};
        const Json plan = {{"name", "Written by a login"}, {"templateId", "demo-membership"}, {"type", "timeOnly"}};
        const Json invitation = {{"email", "new.hire@example.test"},
                                 {"permissions", {"templates.viewAll", "passes.viewAll"}},
                                 {"role", "VIEWER"},
                                 {"locationIds", {"demo-savska"}}};
        // The order matters for a login that passes everything: the edit of `demo-team-ana` has to
        // come before her removal. The two arrivals differ only in the amount, and the amount
        // decides the right: a raise by 1 passes with `scanning.validate`, a raise by 2 needs
        // `passes.edit`. The entries with nullptr are refused to an admin as well.
        return {
            document("add a member", "members.enroll", patch("members/t-new", owned)),
            document("edit a member", "members.edit", patch("members/demo-member-nika", Map{{"firstName", "X"}})),
            document("delete a member", "members.delete", remove("members/demo-member-ivan")),
            document("write a pass", "passes.create", patch("passes/t-new", owned)),
            document("change a pass", "passes.edit", patch("passes/demo-pass-petra-visits", Map{{"isValid", false}})),
            document("delete a pass", "passes.delete", remove("passes/demo-pass-petra-stamps")),
            document("stamp a scanned pass", "scanning.validate", scanStamp("passes/demo-pass-nika-points")),
            document("record a scan", "scanning.validate",
                     patch("scan_events/t-scan", Map{{"userId", "demo-owner"}, {"passId", "demo-pass-nika-points"}})),
            document("create a plan", "plans.edit", patch("membership_plans/t-plan", owned)),
            document("archive a plan", "plans.edit", patch("membership_plans/demo-monthly", Map{{"isActive", false}})),
            document("add a location", "locations.create", patch("locations/t-location", owned)),
            document("delete a location", "locations.delete", remove("locations/demo-studio")),
            document("edit a template", "templates.edit", patch("templates/demo-membership", Map{{"name", "X"}})),
            document("write a campaign", "campaigns.create", patch("campaigns/t-campaign", owned)),
            document("another business document", "settings.edit", patch("enroll_forms/t-form", owned)),
            document("change the messaging channels", nullptr,
                     patch("users/demo-owner",
                           Map{{"messagingPreferences",
                                Map{{"channels", firestore::Array{Map{{"enabled", true}, {"id", "SMS"}}}},
                                    {"cascade", false}}}})),
            document("rename a company", nullptr, patch("companies/demo-company", Map{{"name", "Renamed"}})),
            document("add a company document", nullptr, patch("companies/t-company", owned)),
            read("read an invoice", "billing.view", docs() + "/invoices/demo-invoice-01", 404),
            read("read an invoice PDF", "billing.view",
                 "/v0/b/merovin-sandbox.appspot.com/o/invoices%2Fdemo-owner%2Fdemo-invoice-01.pdf?alt=media", 403),
            rest("create a pass", "passes.create", "POST", "/api/pass",
                 {{"passes", Json::array({{{"templateId", "demo-membership"}, {"passType", "digital"}}})}}),
            arrival("count an arrival at a scan", "scanning.validate", 1),
            arrival("change a pass's fields at a scan", "passes.edit", 2),
            rest("give a stamp", "scanning.stamp", "PATCH", "/api/pass",
                 {{"id", "demo-pass-coffee-01"}, {"stampOperation", {{"operation", "add"}, {"count", 1}}}}),
            rest("change a pass's plan", "passes.edit", "PATCH", "/api/pass",
                 {{"id", "demo-pass-petra-visits"}, {"membershipPlanId", "demo-monthly"}}),
            rest("create a plan", "plans.edit", "POST", "/api/membership/plans", plan),
            rest("add a location", "locations.create", "POST", "/api/locations",
                 {{"userId", "demo-owner"}, {"name", "Written by a login"}}),
            rest("create a template", "templates.create", "POST", "/api/templates", {{"name", "Written by a login"}}),
            rest("upload a template image", "templates.create", "POST", "/api/files", {{"file", "not a form"}}, 400),
            rest("make another form of a logo", "templates.edit", "POST", "/api/files/t-missing-file/logo",
                 {{"treatment", "original"}}, 404),
            rest("send a test phone its code", "templates.create", "POST", "/api/account/test-phones",
                 {{"phone", "+385915550100"}}),
            rest("check a test phone's code", "templates.edit", "POST", "/api/account/test-phones/verify",
                 {{"phone", "+385915550100"}, {"code", "000000"}}, 400),
            rest("remove a test phone", "templates.edit", "DELETE", "/api/account/test-phones",
                 {{"phone", "+385911234567"}}),
            door("open a door", "locations.view", "POST", "/api/door/open", opening),
            door("rename a door", "locations.edit", "PATCH", "/api/terminals/demo-terminal-back",
                 {{"label", "Back door"}, {"locationId", "demo-savska"}}),
            door("remove a door", "locations.edit", "DELETE", "/api/terminals/demo-terminal-storage", nullptr),
            rest("read the camera access pair", "locations.view", "GET", "/api/cameras/token", nullptr),
            rest("add a company", nullptr, "POST", "/api/companies", {{"name", "Written by a login"}}),
            rest("replace the fiscal certificate", nullptr, "POST", "/api/company/demo-company/fiscalization",
                 {{"p12Base64", "AAAA"}, {"password", "x"}}, 400),
            rest("connect Stripe", nullptr, "POST", "/api/stripe/connect",
                 {{"companyId", "demo-company-pool"}, {"mode", "test"}}),
            rest("disconnect Stripe", nullptr, "POST", "/api/stripe/disconnect",
                 {{"companyId", "demo-company"}, {"mode", "test"}}),
            rest("cancel a fiscalised invoice", nullptr, "POST", "/api/invoice/storno",
                 {{"invoiceId", "demo-invoice-02"}, {"reason", "Written by a login"}}),
            rest("list the team", nullptr, "GET", "/api/users/sub-accounts", nullptr),
            rest("invite a team member", nullptr, "POST", "/api/users/invitations", invitation),
            rest("edit a member's permissions", nullptr, "PATCH", "/api/users/sub-accounts",
                 {{"userId", "demo-team-ana"},
                  {"displayName", "Ana"},
                  {"isActive", true},
                  {"permissions", {"members.view", "locations.view"}}}),
            rest("remove a team member", nullptr, "DELETE", "/api/users/sub-accounts?userId=demo-team-ana", nullptr),
        };
    }

    // Runs every write as `login`; `may` says which ones pass.
    void expectRights(const char* role, const Login& login, const std::function<bool(const Write&)>& may)
    {
        for (const Write& write : writes()) {
            // Skipped, not expected to fail: these endpoints have no use for an API key, so a run
            // with the key alone says nothing about them.
            if (write.needsToken && login.token.isEmpty()) {
                continue;
            }
            const HttpResponse answer = write.send(*this, login);
            // Contains the role, the action and the answer's body, since one test runs the whole
            // table and a bare status would not tell which entry failed.
            const std::string context = std::string(role) + ": " + write.what + ": " + answer.body.toStdString();
            // A refusal must have the exact status of the entry. A mere failure is not enough, as
            // a 400 would mean that the login got past the rights check.
            if (!may(write)) {
                EXPECT_EQ(answer.status, write.refusedStatus) << context;
            } else if (write.passedStatus != 0) {
                EXPECT_EQ(answer.status, write.passedStatus) << context;
            } else {
                EXPECT_LT(answer.status, 300) << context;
            }
        }
    }

    static bool deskWork(const Write& write)
    {
        // rfind() with position 0 tests for a prefix: `billing.view` gives 0 and is excluded,
        // `passes.edit` gives npos and counts as desk work. The nullptr test has to come first,
        // because a std::string cannot be made from a null pointer.
        return write.permission != nullptr && std::string(write.permission).rfind("billing.", 0) != 0;
    }
};

TEST_F(TeamRightsTest, TheOwnerSignedInDoesEverything)
{
    expectRights("owner", {signIn("owner@demo.merovin.test", "demo-owner-pass"), {}},
                 [](const Write&) { return true; });
}

TEST_F(TeamRightsTest, TheOwnersKeyAloneDoesTheDesksWorkButNotTheOwnersOwn)
{
    // No exception for billing is needed here, as both billing entries need a token and are
    // skipped in this run.
    expectRights("key", {{}, kOwnersKey}, [](const Write& write) { return write.permission != nullptr; });
}

TEST_F(TeamRightsTest, TheDeskLoginWorksInOwnerModeButNotOnTheOwnersOwn)
{
    expectRights("desk", {signIn("desk@demo.merovin.test", "demo-desk-pass"), {}}, deskWork);
}

TEST_F(TeamRightsTest, TheViewOnlyLoginOnlyScans)
{
    // Three entries pass: stamping a scanned pass, recording the scan and counting one arrival.
    // Giving a stamp is refused, since it needs `scanning.stamp`.
    expectRights("staff", {signIn("staff@demo.merovin.test", "demo-staff-pass"), {}}, [](const Write& write) {
        return write.permission != nullptr && std::string(write.permission) == "scanning.validate";
    });
}

TEST_F(TeamRightsTest, EachPermissionAllowsItsOwnWritesAndNoOther)
{
    int logins = 0;
    for (const Write& write : writes()) {
        if (write.permission == nullptr) {
            continue;
        }
        // A new login for each entry, with an empty role and a list of one permission, so nothing
        // but that permission can let the request through. The counter keeps the e-mails distinct
        // even where entries share a permission.
        const std::string email = "member" + std::to_string(++logins) + "@example.test";
        const Login member{teamMember(email, "", {write.permission}), {}};
        const HttpResponse answer = write.send(*this, member);
        if (write.passedStatus != 0) {
            EXPECT_EQ(answer.status, write.passedStatus) << write.permission << ": " << write.what;
        } else {
            EXPECT_LT(answer.status, 300)
                << write.permission << ": " << write.what << ": " << answer.body.toStdString();
        }
    }
    // Neither of these two view permissions is asked for by an entry in the table, so the whole
    // table must be refused to an otherwise active member.
    const Login viewer{teamMember("viewer@example.test", "", {"members.view", "campaigns.view"}), {}};
    expectRights("viewer", viewer, [](const Write&) { return false; });
}

TEST_F(TeamRightsTest, AnAdminDoesTheTeamsWorkButNeverTheOwnersOwnWhateverItsListSays)
{
    // The list asks for more than the role gives, including a `*`, yet the entries with nullptr
    // must still be refused. Those with a permission pass although the list names none of them,
    // `billing.view` included.
    const Login admin{teamMember("admin@example.test", "admin", {"companies.edit", "billing.manage", "*"}), {}};
    expectRights("admin", admin, [](const Write& write) { return write.permission != nullptr; });
}

TEST_F(TeamRightsTest, ASecondBusinessReachesNothingOfTheDemoBusiness)
{
    // A valid login without a membership in the demo business. The refusals must look the same as
    // for a team member without the right, down to the 404 for the invoice document.
    const SignedIn other = signUp("other.business@example.test");
    expectRights("second business", {other.idToken, {}}, [](const Write&) { return false; });
}

TEST_F(TeamRightsTest, NobodyInvitesAnOwner)
{
    const Login owner{signIn("owner@demo.merovin.test", "demo-owner-pass"), {}};
    // The capital letter is intended: `Owner` must be recognised as the owner role and refused
    // with 403. The second request changes nothing but the role and gets 201, which shows that
    // neither the e-mail nor the empty permission list was the cause.
    Json invitation = {{"email", "co.owner@example.test"}, {"permissions", Json::array()}, {"role", "Owner"}};
    const HttpResponse asOwner = api("POST", "/api/users/invitations", invitation, owner);
    EXPECT_EQ(asOwner.status, 403) << asOwner.body.toStdString();
    invitation["role"] = "VIEWER";
    const HttpResponse asViewer = api("POST", "/api/users/invitations", invitation, owner);
    EXPECT_EQ(asViewer.status, 201) << asViewer.body.toStdString();
}

TEST_F(TeamRightsTest, TheDeskListsTheCompaniesWhileATeamMemberSeesNone)
{
    const QByteArray desk = signIn("desk@demo.merovin.test", "demo-desk-pass");
    const QByteArray staff = signIn("staff@demo.merovin.test", "demo-staff-pass");
    // Filters by the demo owner's uid, so both logins ask for the same companies and differ only
    // in their rights.
    const Json companies = queryOf(
        "companies",
        {{"where",
          {{"fieldFilter",
            {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", "demo-owner"}}}}}}}});
    const HttpResponse listed = runQuery(desk, companies);
    ASSERT_EQ(listed.status, 200) << listed.body.toStdString();
    EXPECT_GE(json(listed).size(), 3u);
    // A query without results can still answer with an entry that has no `document`, so the size
    // alone would not prove that a company was listed.
    ASSERT_TRUE(json(listed)[0].contains("document"));
    // The staff login gets an outright refusal, not an empty list.
    EXPECT_EQ(runQuery(staff, companies).status, 403);
}

} // namespace
} // namespace merovin::sandbox::test
