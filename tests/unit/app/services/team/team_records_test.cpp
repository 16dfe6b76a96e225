/*
 * Checks the JSON edge of team management in both directions: the text of an invitation request,
 * the message taken from a refused answer, and the reading of member, invitation and location
 * lists. The readers fill gaps with defaults and drop entries they cannot use, but a member whose
 * id or template count has the wrong type fails the whole read with TeamRecordError.
 */
#include "app/models/team_records.h"
#include "app/providers/team_permission_presets.h"
#include "app/services/team/sub_account_service.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

TEST(TeamRecords, TheViewerInvitationBodyExactly)
{
    const Json body = invitationBody("ana@example.test", "", filterGrantable(permissionPresetKeys("VIEWER")),
                                     QString("VIEWER"), {"loc-b", "loc-a"}, QString("loc-b"));
    // Comparing the dumped text fixes the order of the members as well as their values. The empty
    // display name leaves its key out, and locationIds keep the caller's order, loc-b before
    // loc-a.
    EXPECT_EQ(body.dump(), R"({"email":"ana@example.test","permissions":["templates.viewAll","passes.viewAll",)"
                           R"("analytics.view","settings.view"],"role":"VIEWER","templateIds":[],)"
                           R"("locationIds":["loc-b","loc-a"],"primaryLocationId":"loc-b"})");
    // A missing role or primary location is still sent, as null, unlike an empty display name.
    const Json named = invitationBody("b@x", "Bo", {}, std::nullopt, {}, std::nullopt);
    EXPECT_EQ(named.dump(), R"({"email":"b@x","displayName":"Bo","permissions":[],"role":null,"templateIds":[],)"
                            R"("locationIds":[],"primaryLocationId":null})");
}

TEST(TeamRecords, ErrorTextOfARefusedCall)
{
    struct Case {
        const char* name;
        QByteArray body;
        const char* text;
    };
    // The text comes from error, then message, then the raw body, and from the caller's status
    // text when the body is empty. An empty error string is not shown as a blank message: the
    // whole body stands in for it.
    const Case cases[] = {
        {"an empty error gives the body", R"({"error":""})", R"({"error":""})"},
        {"message when error is null", R"({"error":null,"message":"Seat limit reached"})", "Seat limit reached"},
        {"error wins over message", R"({"error":"Forbidden","message":"other"})", "Forbidden"},
        {"an empty body gives the status text", "", "Request failed (503)"},
        {"plain text", "Bad gateway", "Bad gateway"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(teamErrorText(c.body, "Request failed (503)").toStdString(), c.text) << c.name;
    }
    EXPECT_EQ(teamErrorText(QByteArray(500, 'x'), "").size(), 200) << "a long page is cut";
}

TEST(TeamRecords, ReadsMembersInvitationsAndLocations)
{
    // The blank displayName of u1 is replaced by the part of its trimmed email before the @,
    // "ana"; "nobody" has no @ and is used whole. The number among the permissions and the string
    // among the members are skipped.
    const Json members = Json::parse(R"({"subAccounts":[
        {"id":"u1","email":" ana@example.test ","displayName":"  ","permissions":["a",3,"b"],"isActive":false},
        {"id":"u2","email":"nobody","assignedTemplatesCount":2},
        "not an object"]})");
    const std::vector<SubAccount> read = subAccountsOf(members);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].displayName, "ana");
    EXPECT_EQ(read[0].email, "ana@example.test");
    EXPECT_EQ(read[0].permissions, (QStringList{"a", "b"}));
    EXPECT_FALSE(read[0].isActive);
    EXPECT_EQ(read[1].displayName, "nobody");
    EXPECT_TRUE(read[1].isActive);
    EXPECT_TRUE(subAccountsOf(Json::array()).empty());
    EXPECT_THROW(subAccountsOf(Json::parse(R"({"subAccounts":[{"id":7}]})")), TeamRecordError);
    EXPECT_THROW(subAccountsOf(Json::parse(R"({"subAccounts":[{"assignedTemplatesCount":"2"}]})")), TeamRecordError);

    // An invitation without a status counts as pending, so i1 stays while the accepted i2 is
    // filtered out.
    const std::vector<TeamInvitation> pending = pendingInvitationsOf(
        Json::parse(R"({"invitations":[{"id":"i1","email":"lea@example.test"},{"id":"i2","status":"accepted"}]})"));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].displayName, "lea");
    EXPECT_EQ(pending[0].status, "pending");

    // A location without an id is dropped, and a blank name falls back to the id.
    const std::vector<TeamLocationChoice> places = locationChoicesOf(
        Json::parse(R"({"locations":[{"id":"l1","name":" "},{"name":"No id"},{"id":"l2","name":"Gym"}]})"));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].name, "l1");
    EXPECT_EQ(places[1].name, "Gym");
}

} // namespace
