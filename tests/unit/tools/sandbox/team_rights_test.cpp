#include "sandbox_fixture.h"
#include "tests/support/test_paths.h"

#include <QFile>

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

// The demo business, written to by its view-only team member (staff@: members.view and scanning.validate)
// and by its front-desk login (desk@, a staff login that works in owner mode).
class TeamRightsTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        SandboxFixture::SetUp();
        QFile file(merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(app_->seedIfEmpty(file.fileName()));
        staff_ = signIn("staff@demo.merovin.test", "demo-staff-pass");
        desk_ = signIn("desk@demo.merovin.test", "demo-desk-pass");
    }

    QByteArray signIn(const char* email, const char* password)
    {
        const HttpResponse answer = call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
                                         {{"email", email}, {"password", password}, {"returnSecureToken", true}});
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return QByteArray::fromStdString(json(answer).value("idToken", ""));
    }

    // Sets the given fields of the document, creating it when missing.
    static Json patch(const std::string& path, const Map& fields)
    {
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
        Json write = patch(path, Map{{"lastScanned", std::int64_t{1'767'607'200'000}}});
        write["updateTransforms"] = {{{"fieldPath", "scanCount"}, {"increment", {{"integerValue", "1"}}}}};
        return write;
    }

    HttpResponse api(const QByteArray& method, const QByteArray& target, const Json& body, const QByteArray& token)
    {
        HttpHeaders headers;
        headers.set("X-Merovin-Account", "demo-owner");
        return call(method, target, body, token, headers);
    }

    QByteArray staff_;
    QByteArray desk_;
};

TEST_F(TeamRightsTest, EachWriteNeedsThePermissionItsRoleGivesWhileTheDeskKeepsOwnerMode)
{
    const Map owned{{"userId", "demo-owner"}, {"name", "Written by a login"}};
    struct Document {
        const char* what;
        Json write;
        bool staffMay;
    } documents[] = {
        {"add a member (members.enroll)", patch("members/t-new", owned), false},
        {"edit a member (members.edit)", patch("members/demo-member-nika", Map{{"firstName", "X"}}), false},
        {"delete a member (members.delete)", remove("members/demo-member-nika"), false},
        {"write a pass (passes.create)", patch("passes/t-new", owned), false},
        {"change a pass (passes.edit)", patch("passes/demo-pass-petra-visits", Map{{"isValid", false}}), false},
        {"delete a pass (passes.delete)", remove("passes/demo-pass-petra-stamps"), false},
        {"stamp a scanned pass (scanning.validate)", scanStamp("passes/demo-pass-nika-points"), true},
        {"record a scan (scanning.validate)",
         patch("scan_events/t-scan", Map{{"userId", "demo-owner"}, {"passId", "demo-pass-nika-points"}}), true},
        {"create a plan (plans.edit)", patch("membership_plans/t-plan", owned), false},
        {"archive a plan (plans.edit)", patch("membership_plans/demo-monthly", Map{{"isActive", false}}), false},
        {"add a location (locations.create)", patch("locations/t-location", owned), false},
        {"delete a location (locations.delete)", remove("locations/demo-studio"), false},
        {"edit a template (templates.edit)", patch("templates/demo-membership", Map{{"name", "X"}}), false},
        {"write a campaign (campaigns.create)", patch("campaigns/t-campaign", owned), false},
        {"another business document (settings.edit)", patch("enroll_forms/t-form", owned), false},
    };
    for (const Document& c : documents) {
        EXPECT_EQ(commit(staff_, {c.write}).status, c.staffMay ? 200 : 403) << "staff: " << c.what;
        EXPECT_EQ(commit(desk_, {c.write}).status, 200) << "desk: " << c.what;
    }

    const Json door = {{"locationId", "demo-savska"}, {"serialNumber", "ZK-7781"}, {"doorId", 1}, {"seconds", 3}};
    const Json plan = {{"name", "Written by a login"}, {"templateId", "demo-membership"}, {"type", "timeOnly"}};
    struct Call {
        const char* what;
        QByteArray method;
        QByteArray target;
        Json body;
        bool staffMay;
    } calls[] = {
        {"create a pass (passes.create)",
         "POST",
         "/api/pass",
         {{"passes", Json::array({{{"templateId", "demo-membership"}, {"passType", "digital"}}})}},
         false},
        {"count an arrival at a scan (scanning.validate)",
         "PATCH",
         "/api/pass",
         {{"id", "demo-pass-petra-visits"}, {"customFieldIncrements", {{"membershipArrivals", 1}}}},
         true},
        {"give a stamp (scanning.stamp)",
         "PATCH",
         "/api/pass",
         {{"id", "demo-pass-coffee-01"}, {"stampOperation", {{"operation", "add"}, {"count", 1}}}},
         false},
        {"change a pass's plan (passes.edit)",
         "PATCH",
         "/api/pass",
         {{"id", "demo-pass-petra-visits"}, {"membershipPlanId", "demo-monthly"}},
         false},
        {"create a plan (plans.edit)", "POST", "/api/membership/plans", plan, false},
        {"add a location (locations.create)",
         "POST",
         "/api/locations",
         {{"userId", "demo-owner"}, {"name", "Written by a login"}},
         false},
        {"create a template (templates.create)", "POST", "/api/templates", {{"name", "Written by a login"}}, false},
        {"open a door (locations.view)", "POST", "/api/door/open", door, false},
        {"rename a door (locations.edit)",
         "PATCH",
         "/api/terminals/demo-terminal-back",
         {{"label", "Back door"}, {"locationId", "demo-savska"}},
         false},
        {"remove a door (locations.edit)", "DELETE", "/api/terminals/demo-terminal-storage", nullptr, false},
    };
    for (const Call& c : calls) {
        const HttpResponse asStaff = api(c.method, c.target, c.body, staff_);
        if (c.staffMay) {
            EXPECT_LT(asStaff.status, 300) << "staff: " << c.what << ": " << asStaff.body.toStdString();
        } else {
            EXPECT_EQ(asStaff.status, 403) << "staff: " << c.what << ": " << asStaff.body.toStdString();
        }
        const HttpResponse asDesk = api(c.method, c.target, c.body, desk_);
        EXPECT_LT(asDesk.status, 300) << "desk: " << c.what << ": " << asDesk.body.toStdString();
    }
}

TEST_F(TeamRightsTest, TheDeskListsTheCompaniesItCanAddWhileATeamMemberSeesNone)
{
    const Json companies = queryOf(
        "companies",
        {{"where",
          {{"fieldFilter",
            {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", "demo-owner"}}}}}}}});
    const HttpResponse desk = runQuery(desk_, companies);
    ASSERT_EQ(desk.status, 200) << desk.body.toStdString();
    EXPECT_GE(json(desk).size(), 3u);
    ASSERT_TRUE(json(desk)[0].contains("document"));
    EXPECT_EQ(runQuery(staff_, companies).status, 403);
    EXPECT_EQ(commit(desk_, {patch("companies/demo-company", Map{{"name", "Renamed at the desk"}})}).status, 200);
    EXPECT_EQ(commit(staff_, {patch("companies/demo-company", Map{{"name", "Renamed by staff"}})}).status, 403);
}

} // namespace
} // namespace merovin::sandbox::test
