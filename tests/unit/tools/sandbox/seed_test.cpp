/*
 * Seeds a sandbox app from the demo business file and then uses it from outside, through HTTP
 * calls made as people that file defines. Each test loads the seed first, signs in with a seeded
 * email and password, and passes the idToken from that answer to its later calls, so the order of
 * seed, sign-in and request matters. The status codes and rows that come back show what each kind
 * of login may read or change in the owner's account. The last test creates passes and looks at
 * the delivery status of the text message.
 */
#include "sandbox_fixture.h"

#include "tests/support/test_paths.h"

#include <algorithm>

namespace merovin::sandbox::test {
namespace {

class SeedTest : public SandboxFixture {};

TEST_F(SeedTest, TheDemoBusinessLoadsOnceAndItsStaffActsInTheOwnersAccount)
{
    const QString seed = merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json");
    // The return value tells whether this call loaded the data. Nothing below can work without the
    // seeded accounts, so a false here ends the test.
    ASSERT_TRUE(app_->seedIfEmpty(seed));
    EXPECT_FALSE(app_->seedIfEmpty(seed)) << "a folder with data is kept";

    const HttpResponse signIn =
        call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
             {{"email", "staff@demo.merovin.test"}, {"password", "demo-staff-pass"}, {"returnSecureToken", true}});
    ASSERT_EQ(signIn.status, 200) << signIn.body.toStdString();
    const QByteArray staffToken = QByteArray::fromStdString(json(signIn)["idToken"]);

    // The filter names the owner's id although the token belongs to the staff login, so matching
    // rows prove access to another user's records.
    const Json where = {
        {"fieldFilter",
         {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", "demo-owner"}}}}}};
    const Json members = json(runQuery(staffToken, queryOf("members", {{"where", where}})));
    // A row may come without a document, so that is tested before its name is read. The name is a
    // full resource path, hence the comparison of its end only.
    const auto ana = std::find_if(members.begin(), members.end(), [](const Json& row) {
        return row.contains("document") &&
               row["document"]["name"].get<std::string>().ends_with("/members/demo-member-ana");
    });
    EXPECT_NE(ana, members.end()) << "the team member reads the owner's members";
    EXPECT_EQ(members[0]["document"]["fields"]["userId"]["stringValue"], "demo-owner");

    const HttpResponse plan = call("GET", docs() + "/membership_plans/demo-monthly", nullptr, staffToken);
    ASSERT_EQ(plan.status, 200);
    // Numbers keep the type they were seeded with: 39.9 is stored as a double, while a duration of
    // 1 is an integer, which Firestore's JSON form writes as the string "1".
    EXPECT_EQ(json(plan)["fields"]["price"], Json({{"doubleValue", 39.9}}));
    EXPECT_EQ(json(plan)["fields"]["duration"], Json({{"integerValue", "1"}}));
    // Access to the owner's members and plans does not extend to the owner's own user document.
    // The employee login in the next test can read that document.
    EXPECT_EQ(call("GET", docs() + "/users/demo-owner", nullptr, staffToken).status, 403);
    // The slashes inside the object name are written as %2F so that the name stays one path
    // segment, and alt=media asks for the content instead of its metadata.
    EXPECT_EQ(
        call("GET", "/v0/b/merovin-sandbox.appspot.com/o/images%2Ficon%2Ficon_87x87.png?alt=media", nullptr, staffToken)
            .status,
        200);
}

TEST_F(SeedTest, AnEmployeeLoginWorksInTheEmployersAccount)
{
    ASSERT_TRUE(
        app_->seedIfEmpty(merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json")));
    // returnSecureToken is left out here, and the answer must carry an idToken all the same.
    const HttpResponse signIn = call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
                                     {{"email", "desk@demo.merovin.test"}, {"password", "demo-desk-pass"}});
    ASSERT_EQ(signIn.status, 200);
    const QByteArray token = QByteArray::fromStdString(json(signIn)["idToken"]);
    // Builds an equality filter on one string field. The filters can be used alone as a where
    // clause or put together in a composite one, as done for the passes below.
    const auto equals = [](const char* field, const char* value) {
        return Json{
            {"fieldFilter", {{"field", {{"fieldPath", field}}}, {"op", "EQUAL"}, {"value", {{"stringValue", value}}}}}};
    };

    // The employee finds their own login record by email alone, and its mainUserId says whose
    // account they work in.
    const Json logins =
        json(runQuery(token, queryOf("employees", {{"where", equals("email", "desk@demo.merovin.test")}})));
    ASSERT_TRUE(logins[0].contains("document"));
    EXPECT_EQ(logins[0]["document"]["fields"]["mainUserId"]["stringValue"], "demo-owner");
    EXPECT_EQ(call("GET", docs() + "/users/demo-owner", nullptr, token).status, 200);
    // The same document that could just be read refuses a change, even one with an empty set of
    // fields.
    EXPECT_EQ(call("PATCH", docs() + "/users/demo-owner", {{"fields", Json::object()}}, token).status, 403);

    const Json sessions =
        json(runQuery(token, queryOf("employee_sessions", {{"where", equals("memberId", "demo-member-marta")}})));
    EXPECT_TRUE(sessions[0].contains("document"));
    // Both conditions are needed. With the member alone, the passes query at the end of this test
    // gets a 403; adding the owner's userId makes it acceptable.
    const Json ofAna = {
        {"compositeFilter",
         {{"op", "AND"},
          {"filters", Json::array({equals("userId", "demo-owner"), equals("memberId", "demo-member-ana")})}}}};
    const Json passes = json(runQuery(token, queryOf("passes", {{"where", ofAna}})));
    EXPECT_TRUE(passes[0].contains("document")) << "the employer's passes of a member";
    EXPECT_EQ(runQuery(token, queryOf("passes", {{"where", equals("memberId", "demo-member-ana")}})).status, 403)
        << "a query without an account condition is refused";
}

// Harbour Yoga is short of credit for a text, so its deliveries take the free test-message path.
TEST_F(SeedTest, TheSecondBusinessTextsOnlyItsVerifiedTestPhone)
{
    ASSERT_TRUE(
        app_->seedIfEmpty(merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json")));
    const HttpResponse signIn =
        call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
             {{"email", "owner@demo.merovin.test"}, {"password", "demo-owner-pass"}, {"returnSecureToken", true}});
    ASSERT_EQ(signIn.status, 200);
    const QByteArray token = QByteArray::fromStdString(json(signIn)["idToken"]);
    // Creates one digital pass, asks for it to be sent to the phone and returns the status of that
    // delivery. If no pass was made the result is an empty string, which matches neither expected
    // status, so the caller's check fails too.
    const auto deliver = [&](const char* email, const char* phone) {
        HttpHeaders headers;
        // The account is named in a header of its own, separate from the token that says who is
        // signed in.
        headers.set("X-Merovin-Account", "demo-partner");
        const Json body = {{"passes", Json::array({{{"templateId", "demo-partner-class-pack"},
                                                    {"memberId", "demo-partner-member-01"},
                                                    {"customFields", {{"validUntil", "-"}}},
                                                    {"passType", "digital"}}})},
                           {"locale", "en"},
                           {"email", email},
                           {"phone", phone},
                           {"sendToPhone", true}};
        const HttpResponse made = call("POST", "/pass/", body, token, headers);
        EXPECT_EQ(made.status, 201) << made.body.toStdString();
        return made.status == 201 ? json(made)["delivery"]["phone"]["status"].get<std::string>() : std::string();
    };
    // An unverified number does not stop the pass: the call still answers 201 and only the phone
    // part of the delivery reports the refusal.
    EXPECT_EQ(deliver("a@example.test", "+385920000002"), "not_verified");
    EXPECT_EQ(deliver("b@example.test", "+385917654321"), "test");
}

} // namespace
} // namespace merovin::sandbox::test
