/*
 * Sends pass requests to an in-process sandbox and checks the outcome through a second route: the
 * document API, a query or the outbox. The first fixture signs up an owner and commits pass p1,
 * which the tests patch and read back. The derived fixture adds a second account, with a template
 * and a member for each, so that creation can be tried with another account's documents. State
 * builds up within a test, so the order of the requests matters and counts are compared with one
 * taken at the start.
 */
#include "sandbox_fixture.h"
#include "tools/sandbox/api/pass_api.h"

#include "tools/sandbox/firestore/document_service_error.h"

namespace merovin::sandbox::test {
namespace {

using firestore::Map;
using firestore::Value;

// `levels` plain JSON objects nested in one another around "x".
Json nestedObjects(int levels)
{
    // Built from the inside out: 0 levels gives the bare "x", 2 levels give {"f":{"f":"x"}}.
    Json value = "x";
    for (int i = 0; i < levels; ++i) {
        value = Json{{"f", value}};
    }
    return value;
}

// The document value a plain JSON value stands for; nullopt for a number no document value holds.
std::optional<Value> documentValueOf(const Json& json)
{
    // Must come before the integer branch, because is_number_integer is also true for unsigned
    // numbers and reading 18446744073709551615 as int64 would turn it into -1.
    if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t{INT64_MAX}) {
        return std::nullopt;
    }
    if (json.is_boolean()) {
        return Value(json.get<bool>());
    }
    // Asked before is_number, which is true for integers too and would turn 3 into the double 3.0.
    if (json.is_number_integer()) {
        return Value(json.get<std::int64_t>());
    }
    if (json.is_number()) {
        return Value(json.get<double>());
    }
    if (json.is_string()) {
        return Value(json.get<std::string>());
    }
    if (json.is_array()) {
        firestore::Array list;
        for (const Json& element : json) {
            const auto value = documentValueOf(element);
            // One element without a document value makes the whole list or map nullopt, and the
            // recursion carries that up to the outermost call.
            if (!value) {
                return std::nullopt;
            }
            list.push_back(*value);
        }
        return Value(list);
    }
    if (json.is_object()) {
        Map map;
        for (const auto& [key, element] : json.items()) {
            const auto value = documentValueOf(element);
            if (!value) {
                return std::nullopt;
            }
            map.set(key, *value);
        }
        return Value(map);
    }
    // JSON null ends up here.
    return Value();
}

class PassApiTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it creates the app that signUp and commit send their
        // requests to.
        SandboxFixture::SetUp();
        owner_ = signUp("owner@example.test");
        ASSERT_EQ(commit(owner_.idToken, {update("passes/p1", passFields("3"))}).status, 200);
    }

    Map passFields(const char* arrivals) const
    {
        // The count is text, not a number, so it reads back as {"stringValue":"3"}.
        return Map{{"userId", owner_.uid}, {"customFields", Map{{"membershipArrivals", arrivals}}}};
    }

    HttpResponse patchPass(Json body)
    {
        // The body is taken by value, so adding the id leaves the caller's JSON as it was.
        body["id"] = "p1";
        return call("PATCH", "/api/pass", body, owner_.idToken);
    }

    // Gives the fields in wire form, each wrapped in its type, as the document API returns them. A
    // reply object without "fields" gives null, which then differs from what a test expects.
    Json storedPass() { return json(call("GET", docs() + "/passes/p1", nullptr, owner_.idToken))["fields"]; }

    std::string arrivals() { return storedPass()["customFields"]["mapValue"]["fields"]["membershipArrivals"].dump(); }

    // The account's pass list and the pass itself still read.
    void expectPassesReadable()
    {
        // The query covers all passes of the owner at once, including p2 after a case below has
        // stored it, so a single pass that cannot be read back would show up here even if p1
        // itself is fine.
        const Json where = {
            {"fieldFilter",
             {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", owner_.uid}}}}}};
        const Json query = queryOf("passes", {{"where", where}});
        const HttpResponse list = runQuery(owner_.idToken, query);
        EXPECT_EQ(list.status, 200) << list.body.left(300).toStdString();
        EXPECT_EQ(call("GET", docs() + "/passes/p1", nullptr, owner_.idToken).status, 200);
    }

    SignedIn owner_;
};

TEST_F(PassApiTest, CustomFieldsTheDocumentApiRefusesAreRefusedAndThePassStaysReadable)
{
    // The value sits under "extra" inside the customFields map, so 17 nested objects make 18 maps
    // below the document's fields, and 25 make 26.
    const struct {
        const char* what;
        Json value;
        bool accepted;
    } cases[] = {
        {"text", "Gold", true},
        {"nested 17 deep", nestedObjects(17), true},
        {"nested 25 deep", nestedObjects(25), false},
        {"array in array", Json::parse("[[1]]"), false},
        {"array in array in a map", Json::parse(R"({"a":[1,[2]]})"), false},
        {"number past int64", Json::parse("18446744073709551615"), false},
        {"empty field name", Json::parse(R"({"":1})"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, since an accepted one changes the pass: after "text" the stored
        // fields are no longer those of SetUp.
        const Json before = storedPass();
        const HttpResponse viaPassApi = patchPass({{"customFields", {{"extra", c.value}}}});
        EXPECT_EQ(viaPassApi.status, c.accepted ? 200 : 400) << viaPassApi.body.left(300).toStdString();
        if (!c.accepted) {
            // The default is true, so a refusal that leaves "success" out fails the check too.
            EXPECT_EQ(json(viaPassApi).value("success", true), false);
            EXPECT_EQ(storedPass(), before) << "nothing is stored";
        }
        // The document API gives the same verdict for the same document.
        if (const auto value = documentValueOf(c.value)) {
            // Each case gets here except the number past int64, for which documentValueOf returns
            // nullopt. Writing to p2 keeps this commit apart from p1, which the next case patches
            // and compares.
            Map fields = passFields("3");
            fields.set("customFields", Map{{"extra", *value}});
            EXPECT_EQ(commit(owner_.idToken, {update("passes/p2", fields)}).status, c.accepted ? 200 : 400);
        }
        expectPassesReadable();
    }
    EXPECT_EQ(call("DELETE", docs() + "/passes/p1", nullptr, owner_.idToken).status, 200);
}

TEST_F(PassApiTest, TheCustomFieldsGivenAreStoredWholeAndTheSameBodyAgainChangesNothing)
{
    const Map custom{{"membershipArrivals", "3"}, {"membershipType", "Ten visits"}, {"email", "ana@example.test"}};
    ASSERT_EQ(
        commit(owner_.idToken, {update("passes/p1", Map{{"userId", owner_.uid}, {"customFields", custom}})}).status,
        200);
    const Json counted = {{"membershipArrivals", "4"}, {"membershipType", "Ten visits"}, {"email", "ana@example.test"}};
    // The count is sent as an absolute value, so the second round must leave "4" where adding
    // would have made "5".
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        ASSERT_EQ(patchPass({{"customFields", counted}}).status, 200);
        const Json stored = storedPass()["customFields"]["mapValue"]["fields"];
        EXPECT_EQ(stored.size(), 3u) << stored.dump();
        EXPECT_EQ(arrivals(), R"({"stringValue":"4"})");
        EXPECT_EQ(stored.value("email", Json()), Json::parse(R"({"stringValue":"ana@example.test"})"));
    }

    // A map without the other fields is what the pass keeps: nothing is merged in.
    ASSERT_EQ(patchPass({{"customFields", {{"validFrom", "2099-01-08"}}}, {"validUntil", "2099-02-01"}}).status, 200);
    // The three earlier fields are gone, and validUntil, sent beside customFields rather than in
    // it, has landed inside the stored map.
    const Json stored = storedPass()["customFields"]["mapValue"]["fields"];
    EXPECT_EQ(stored, Json::parse(R"({"validFrom": {"stringValue": "2099-01-08"},
                                     "validUntil": {"stringValue": "2099-02-01"}})"));
    // The older step extension counts nothing.
    ASSERT_EQ(patchPass({{"customFields", counted}}).status, 200);
    // The request is answered with 200, yet the count stays "4" and does not become "5".
    EXPECT_EQ(patchPass({{"customFieldIncrements", {{"membershipArrivals", 1}}}}).status, 200);
    EXPECT_EQ(arrivals(), R"({"stringValue":"4"})");
}

TEST_F(PassApiTest, TheStoreRefusesWhatTheDocumentRulesRefuseOnEveryPath)
{
    // Calls the document store directly, with no HTTP request in between, so a refusal here comes
    // from the store itself. Each step replaces all the fields, leaving exactly one bad value at a
    // time.
    StoredDocument document;
    document.path = "passes/direct";
    document.fields = Map{{"userId", owner_.uid}, {"tags", firestore::Array{Value(firestore::Array{})}}};
    EXPECT_THROW(app_->documents().put(document), DocumentServiceError);
    // Read as Unix seconds this is 10000-01-01T00:00:00Z, one second after the last moment of year
    // 9999.
    document.fields = Map{{"userId", owner_.uid}, {"when", firestore::Timestamp{253'402'300'800, 0}}};
    EXPECT_THROW(app_->documents().put(document), DocumentServiceError);
    // A latitude ends at 90 degrees, so 91 is just outside.
    document.fields = Map{{"userId", owner_.uid}, {"at", firestore::GeoPoint{91, 0}}};
    EXPECT_THROW(app_->documents().put(document), DocumentServiceError);
    // None of the three refused puts left a document behind. The put after this uses the same path
    // and succeeds, which shows that the values were refused and not the path.
    EXPECT_FALSE(app_->documents().get("passes/direct"));
    document.fields = Map{{"userId", owner_.uid}, {"r", firestore::Reference{name("members/m1")}}};
    EXPECT_NO_THROW(app_->documents().put(document));
}

// Gives each of two accounts a template and a member, t1 and m1 for the owner, t2 and m2 for the
// other, so a test can mix them in one request.
class PassCreationTest : public PassApiTest {
protected:
    void SetUp() override
    {
        PassApiTest::SetUp();
        other_ = signUp("other@example.test");
        // Each account commits its own documents with its own token, hence two commits instead of
        // one.
        ASSERT_EQ(commit(owner_.idToken, {update("templates/t1", Map{{"userId", owner_.uid}, {"name", "Gym"}}),
                                          update("members/m1", Map{{"userId", owner_.uid}, {"name", "Ana"}})})
                      .status,
                  200);
        ASSERT_EQ(commit(other_.idToken, {update("templates/t2", Map{{"userId", other_.uid}}),
                                          update("members/m2", Map{{"userId", other_.uid}})})
                      .status,
                  200);
    }

    HttpResponse create(const char* templateId, const char* memberId, Json extra = Json::object(),
                        HttpHeaders headers = {})
    {
        Json body = {{"passes", Json::array({{{"templateId", templateId},
                                              {"memberId", memberId},
                                              {"customFields", {{"validUntil", "-"}}},
                                              {"passType", "digital"}}})},
                     {"locale", "en"}};
        // Keys in extra are added at the top level and replace those already there; nothing is
        // merged deeper, so an extra "passes" would replace the whole list.
        body.update(extra);
        return call("POST", "/pass/", body, owner_.idToken, std::move(headers));
    }

    // Includes p1 from SetUp, so the count starts above zero and tests compare it with an earlier
    // value.
    int64_t passCount()
    {
        const Json where = {
            {"fieldFilter",
             {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", owner_.uid}}}}}};
        int64_t count = 0;
        for (const Json& row : json(runQuery(owner_.idToken, queryOf("passes", {{"where", where}})))) {
            // Only rows that carry a document count, so a query that finds nothing but still
            // answers with a row gives 0.
            count += row.contains("document") ? 1 : 0;
        }
        return count;
    }

    // Returns the kinds of the messages recorded for one recipient. The "email" parameter takes
    // phone numbers as well, and the admin key stands in for an id token. Encoding matters for
    // those numbers: "+385" becomes "%2B385", since a bare plus in a query can be read as a space.
    QStringList outbox(const std::string& address)
    {
        HttpHeaders headers{{"X-Sandbox-Admin-Key", adminKey()}};
        const Json answer =
            json(call("GET", "/sandbox/v1/outbox?email=" + QUrl::toPercentEncoding(QString::fromStdString(address)),
                      nullptr, {}, headers));
        QStringList kinds;
        for (const Json& message : answer.value("messages", Json::array())) {
            kinds << QString::fromStdString(message.value("kind", ""));
        }
        return kinds;
    }

    SignedIn other_;
};

TEST_F(PassCreationTest, AnotherAccountsTemplateOrMemberIsRefusedAndNothingIsWritten)
{
    const int64_t before = passCount();
    EXPECT_EQ(create("t2", "m1").status, 403);
    EXPECT_EQ(create("t1", "m2").status, 403);
    // A template that does not exist gets the same 403 as one of another account.
    EXPECT_EQ(create("missing", "m1").status, 403);
    EXPECT_EQ(passCount(), before);

    const HttpResponse made = create("t1", "m1");
    ASSERT_EQ(made.status, 201) << made.body.toStdString();
    const std::string id = json(made).value("id", "");
    const Json pass = json(call("GET", docs() + "/passes/" + QByteArray::fromStdString(id), nullptr, owner_.idToken));
    EXPECT_EQ(pass["fields"]["memberId"]["stringValue"], "m1");
    // The request names only the template's id; "Gym" comes from the document t1.
    EXPECT_EQ(pass["fields"]["templateName"]["stringValue"], "Gym");
    EXPECT_EQ(pass["fields"]["isValid"]["booleanValue"], true);
}

TEST_F(PassCreationTest, ACreationSentAgainWithItsKeyMakesOnePassAlsoAfterARestart)
{
    const auto keyed = [](const QByteArray& key) { return HttpHeaders{{"Idempotency-Key", key}}; };
    const int64_t before = passCount();
    const HttpResponse made = create("t1", "m1", Json::object(), keyed("create-1"));
    ASSERT_EQ(made.status, 201) << made.body.toStdString();
    const HttpResponse again = create("t1", "m1", Json::object(), keyed("create-1"));
    // The repeat is answered with 201 like the first, so only the id and the count tell that no
    // second pass was made.
    EXPECT_EQ(again.status, 201);
    EXPECT_EQ(json(again)["id"], json(made)["id"]);
    EXPECT_EQ(passCount(), before + 1);

    // Stopped and started on the same data, the key is still known.
    app_.reset();
    // The new app gets the same data folder and a clock set back to kStartMs. The requests that
    // follow still carry the token issued before the restart, so that token has to be accepted by
    // the new app too.
    SandboxOptions options;
    options.dataDirectory = dataDirectory();
    options.passwordIterations = 1000;
    app_ = std::make_unique<SandboxApp>(options, std::make_unique<SandboxClock>(kStartMs));
    app_->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    const HttpResponse afterRestart = create("t1", "m1", Json::object(), keyed("create-1"));
    EXPECT_EQ(afterRestart.status, 201) << afterRestart.body.toStdString();
    EXPECT_EQ(json(afterRestart)["id"], json(made)["id"]);
    EXPECT_EQ(passCount(), before + 1);

    // A refused creation is not kept: corrected, the same key makes the pass. Another key makes another.
    EXPECT_EQ(create("t2", "m1", Json::object(), keyed("create-2")).status, 403);
    // The 403 before this used the same key. Had that answer been kept, this request would get 403
    // again.
    EXPECT_EQ(create("t1", "m1", Json::object(), keyed("create-2")).status, 201);
    // The two new passes are the one from "create-1" and the one from the corrected "create-2".
    EXPECT_EQ(passCount(), before + 2);
    // One character over the limit is refused outright with 400 and makes no pass, rather than
    // being cut to a key that fits.
    EXPECT_EQ(create("t1", "m1", Json::object(), keyed(QByteArray(PassApi::kMaxKeyLength + 1, 'k'))).status, 400);
    EXPECT_EQ(passCount(), before + 2);
}

TEST_F(PassCreationTest, TextsFollowTheAccountsCreditFreeTestsAndChannels)
{
    // SMS is listed but off, so the texts of this test must go out as PASS_VIBER.
    const Map viberOnly{{"channels", firestore::Array{Value(Map{{"enabled", false}, {"id", "SMS"}}),
                                                      Value(Map{{"enabled", true}, {"id", "VIBER"}})}}};
    ASSERT_EQ(commit(owner_.idToken,
                     {update("users/" + owner_.uid,
                             Map{{"testMessages",
                                  Map{{"freeLeft", int64_t(1)}, {"phones", firestore::Array{Value("+385910000001")}}}},
                                 {"messageCredit", Map{{"cents", int64_t(1)}}},
                                 {"messagingPreferences", viberOnly}})})
                  .status,
              200);
    // The cases share the account's state and depend on their order. The first spends the only
    // cent. The second has no credit left and is not verified, so the free count stays 1. The
    // third uses that free test, 1 to 0, and the fourth finds none left. The last number is
    // refused as invalid and reports no count.
    struct Case {
        const char* phone;
        const char* status;
        int left; // -1: no count
    };
    // One cent pays one text (no rates seeded); then the free test goes to the verified number only.
    const Case cases[] = {{"+385920000002", "sent", -1},        {"+385920000002", "not_verified", 1},
                          {"+385910000001", "test", 0},         {"+385910000001", "used_up", 0},
                          {"+385920000002", "not_verified", 0}, {"12", "invalid_number", -1}};
    int n = 0;
    for (const Case& c : cases) {
        // A new address for each case keeps its outbox apart, so exactly one PASS_EMAIL is
        // expected each time, also where the text was refused. After the increment, n in the
        // messages below counts from 1.
        const std::string email = "m" + std::to_string(n++) + "@example.test";
        const HttpResponse made =
            create("t1", "m1", {{"email", email}, {"phone", c.phone}, {"sendToEmail", true}, {"sendToPhone", true}});
        // A text that cannot go out does not stop the creation: the pass is made and the reason is
        // in the delivery part of the reply.
        ASSERT_EQ(made.status, 201) << c.status;
        const Json phone = json(made)["delivery"]["phone"];
        EXPECT_EQ(phone["status"], c.status) << n;
        // The contains check comes first because phone is const, and reading an absent key of a
        // const JSON object is undefined. Absent becomes -1, as in the table.
        EXPECT_EQ(phone.contains("testMessagesLeft") ? phone["testMessagesLeft"].get<int>() : -1, c.left) << n;
        EXPECT_EQ(outbox(email), QStringList{QStringLiteral("PASS_EMAIL")}) << c.status;
    }
    EXPECT_EQ(outbox("+385920000002"), QStringList{QStringLiteral("PASS_VIBER")}) << "only the text that went out";
    EXPECT_EQ(outbox("+385910000001"), QStringList{QStringLiteral("PASS_VIBER")});

    ASSERT_EQ(
        commit(owner_.idToken,
               {update("users/" + owner_.uid,
                       Map{{"messagingPreferences",
                            Map{{"channels", firestore::Array{Value(Map{{"enabled", false}, {"id", "SMS"}})}}}}})})
            .status,
        200);
    // The list now holds nothing but SMS switched off, and VIBER, no longer listed, does not count
    // as on.
    const HttpResponse off = create("t1", "m1", {{"phone", "+385910000001"}, {"sendToPhone", true}});
    EXPECT_EQ(json(off)["delivery"]["phone"]["status"], "no_channel");
}

TEST_F(PassCreationTest, TheFailureSwitchRefusesCreationsUntilCleared)
{
    HttpHeaders headers{{"X-Sandbox-Admin-Key", adminKey()}};
    // The switch stays set from one request to the next. Status 0 clears it; 200 is no failure
    // status and is itself refused with 400.
    ASSERT_EQ(call("POST", "/sandbox/v1/passApiFailure", {{"status", 503}}, {}, headers).status, 200);
    const int64_t before = passCount();
    EXPECT_EQ(create("t1", "m1").status, 503);
    EXPECT_EQ(passCount(), before);
    EXPECT_EQ(call("POST", "/sandbox/v1/passApiFailure", {{"status", 200}}, {}, headers).status, 400);
    ASSERT_EQ(call("POST", "/sandbox/v1/passApiFailure", {{"status", 0}}, {}, headers).status, 200);
    EXPECT_EQ(create("t1", "m1").status, 201);
}

TEST_F(PassCreationTest, AResendTextsTheOwnAccountsPassOnlyAndUpdatesRecordTheirActivity)
{
    // Uses p1, which SetUp committed as a document, so a pass need not come from a creation
    // request to be sent. No channel preferences are written in this test, and the text goes out
    // as PASS_SMS.
    const HttpResponse resent =
        call("POST", "/pass/p1/resend", {{"phone", "+385970000001"}, {"locale", "en"}}, owner_.idToken);
    ASSERT_EQ(resent.status, 200) << resent.body.toStdString();
    EXPECT_EQ(json(resent)["delivery"]["phone"]["status"], "sent");
    EXPECT_EQ(outbox("+385970000001"), QStringList{QStringLiteral("PASS_SMS")});
    // Another account's pass is reported as 404, not 403, and this time through the /api path.
    EXPECT_EQ(call("POST", "/api/pass/p1/resend", {{"phone", "+38598"}}, other_.idToken).status, 404);
    EXPECT_TRUE(outbox("+38598").isEmpty());

    // The four patches make three entries: the hint gives "freeze", the first isValid gives
    // "validity", its repeat changes nothing, and validUntil gives "renewal".
    ASSERT_EQ(patchPass({{"customFields", {{"validFrom", "2099-01-08"}}}, {"activityHint", "freeze"}}).status, 200);
    ASSERT_EQ(patchPass({{"isValid", true}}).status, 200);
    ASSERT_EQ(patchPass({{"isValid", true}}).status, 200) << "no change, no entry";
    ASSERT_EQ(patchPass({{"validUntil", "2099-02-01"}}).status, 200);
    const Json where = {
        {"fieldFilter",
         {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", owner_.uid}}}}}};
    QStringList types;
    for (const Json& row : json(runQuery(owner_.idToken, queryOf("scan_events", {{"where", where}})))) {
        if (row.contains("document") && row["document"]["fields"]["passId"]["stringValue"] == "p1") {
            types << QString::fromStdString(row["document"]["fields"]["eventType"]["stringValue"].get<std::string>());
        }
    }
    // Sorting makes the comparison independent of the order in which the query returns the
    // entries.
    types.sort();
    EXPECT_EQ(types, (QStringList{"freeze", "renewal", "validity"}));
}

} // namespace
} // namespace merovin::sandbox::test
