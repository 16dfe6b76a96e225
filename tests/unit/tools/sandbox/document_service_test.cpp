/*
 * Exercises the sandbox's Firestore REST endpoints with two signed-up accounts, where a document
 * belongs to the account in its userId field. The tests write through commit, PATCH or POST and
 * read back by get, batchGet or query, covering access rules, preconditions, server-side
 * transforms, paging and aggregates. The last two tests cover transactions: a transaction
 * remembers what it read, and its commit is refused once those reads would give another answer.
 * Where a test needs data that the access rules forbid to clients, it hands the writes to the
 * document service without going through HTTP.
 */
#include "sandbox_fixture.h"

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

class DocumentServiceTest : public SandboxFixture {
protected:
    // The base comes first because signUp needs the sandbox it sets up. The two accounts have
    // nothing to do with each other until a test joins them.
    void SetUp() override
    {
        SandboxFixture::SetUp();
        owner_ = signUp("owner@example.test");
        other_ = signUp("other@example.test");
    }

    // Checks the status as well as reading, so calls that ignore the result are still tests: by
    // default that the document can be read, with 404 that it cannot be seen. After a mismatch the
    // body is still returned and the test goes on.
    Json getDocument(const QByteArray& token, const std::string& path, int expectedStatus = 200)
    {
        const HttpResponse response = call("GET", docs() + "/" + QByteArray::fromStdString(path), nullptr, token);
        EXPECT_EQ(response.status, expectedStatus) << path << " " << response.body.toStdString();
        return json(response);
    }

    // Builds one field condition in the REST form. The value must already be typed, as in
    // {"stringValue": "Ana"}, which str() makes.
    static Json fieldFilter(const char* field, const char* op, const Json& value)
    {
        return {{"fieldFilter", {{"field", {{"fieldPath", field}}}, {"op", op}, {"value", value}}}};
    }

    static Json andOf(Json filters) { return {{"compositeFilter", {{"op", "AND"}, {"filters", filters}}}}; }

    static Json str(const std::string& text) { return {{"stringValue", text}}; }

    SignedIn owner_;
    SignedIn other_;
};

TEST_F(DocumentServiceTest, NoTokenOrABadTokenIsRefusedAsTheRealService)
{
    const HttpResponse anonymous = call("GET", docs() + "/users/x");
    EXPECT_EQ(anonymous.status, 403);
    EXPECT_EQ(json(anonymous), Json::parse(R"({"error":{"code":403,"message":"Missing or insufficient permissions.",
                                                         "status":"PERMISSION_DENIED"}})"));
    // No token at all is an anonymous caller whom the rules refuse, hence 403; a token that cannot
    // be verified fails earlier, with 401.
    EXPECT_EQ(call("GET", docs() + "/users/x", nullptr, "forged").status, 401);
}

TEST_F(DocumentServiceTest, AnotherAccountsDocumentsAndQueriesAreRefused)
{
    ASSERT_EQ(commit(owner_.idToken, {update("members/m1", Map{{"userId", owner_.uid}, {"name", "Ana"}})}).status, 200);
    EXPECT_EQ(getDocument(owner_.idToken, "members/m1")["fields"]["name"]["stringValue"], "Ana");
    EXPECT_EQ(getDocument(other_.idToken, "members/m1", 404)["error"]["status"], "NOT_FOUND") << "as if missing";

    // Writing a document into another account, or taking over one, is refused.
    EXPECT_EQ(commit(other_.idToken, {update("members/m2", Map{{"userId", owner_.uid}})}).status, 403);
    // The new content names the caller as the owner, so it would pass if judged alone. The stored
    // document belongs to someone else, and that must count too.
    EXPECT_EQ(commit(other_.idToken, {update("members/m1", Map{{"userId", other_.uid}})}).status, 403);
    EXPECT_EQ(call("DELETE", docs() + "/members/m1", nullptr, other_.idToken).status, 403);

    // The filter names the owner's account, so the same query is refused for the other account and
    // answered for the owner further down.
    const Json forOwner = queryOf("members", {{"where", fieldFilter("userId", "EQUAL", str(owner_.uid))}});
    EXPECT_EQ(runQuery(other_.idToken, forOwner).status, 403);
    // Rules are not filters: a query naming no account is refused, even when every match is the caller's.
    const HttpResponse unconfined = runQuery(owner_.idToken, queryOf("members"));
    EXPECT_EQ(unconfined.status, 403);
    EXPECT_EQ(json(unconfined)["error"]["status"], "PERMISSION_DENIED");
    // A count gives away whether documents exist, so it has to be confined to an account just like
    // a query; a filter on the name alone does not do that.
    const Json unconfinedCount = {
        {"structuredAggregationQuery",
         {{"structuredQuery", queryOf("members", {{"where", fieldFilter("name", "EQUAL", str("Ana"))}})},
          {"aggregations", Json::array({{{"alias", "n"}, {"count", Json::object()}}})}}}};
    EXPECT_EQ(call("POST", docs() + ":runAggregationQuery", unconfinedCount, owner_.idToken).status, 403);
    const HttpResponse own = runQuery(owner_.idToken, forOwner);
    ASSERT_EQ(own.status, 200);
    EXPECT_EQ(json(own).size(), 1u);
    // Here the owner's uid is part of the path, and the refusal is an open 403, unlike the members
    // document above, which is reported as missing.
    EXPECT_EQ(getDocument(other_.idToken, "users/" + owner_.uid, 403)["error"]["code"], 403);
}

TEST_F(DocumentServiceTest, ATeamGrantOpensTheAccountToTheMember)
{
    ASSERT_EQ(commit(owner_.idToken, {update("passes/p1", Map{{"userId", owner_.uid}})}).status, 200);
    EXPECT_EQ(getDocument(other_.idToken, "passes/p1", 404)["error"]["code"], 404);
    // The grant is put in through the service itself, because the same kind of write over HTTP is
    // refused, as the end of this test shows.
    app_->documentService().commit(
        firestore::DatabaseId{"p"},
        {firestore::decodeWrite(update("memberships/g1", Map{{"userId", other_.uid},
                                                             {"accountId", owner_.uid},
                                                             {"status", "active"},
                                                             {"permissions", firestore::Array{"passes.create"}}}))},
        nullptr);
    getDocument(other_.idToken, "passes/p1");
    // The new pass carries the owner's userId although the team member writes it; without the
    // grant this is the write that the test above sees refused.
    EXPECT_EQ(commit(other_.idToken, {update("passes/p2", Map{{"userId", owner_.uid}})}).status, 200);
    // The grant itself cannot be written by clients.
    EXPECT_EQ(
        commit(owner_.idToken,
               {update("memberships/g2", Map{{"userId", owner_.uid}, {"accountId", other_.uid}, {"status", "active"}})})
            .status,
        403);
}

TEST_F(DocumentServiceTest, ACommitWithOneFailingPreconditionWritesNothing)
{
    ASSERT_EQ(commit(owner_.idToken, {update("members/kept", Map{{"userId", owner_.uid}, {"n", 1}})}).status, 200);
    // The failing write stands last, so the two before it would already have been applied if
    // writes took effect one by one.
    Json mustExist = update("members/missing", Map{{"userId", owner_.uid}});
    mustExist["currentDocument"] = {{"exists", true}};
    const HttpResponse failed =
        commit(owner_.idToken, {update("members/new", Map{{"userId", owner_.uid}}),
                                update("members/kept", Map{{"userId", owner_.uid}, {"n", 2}}), mustExist});
    EXPECT_EQ(failed.status, 404);
    EXPECT_EQ(json(failed)["error"]["status"], "NOT_FOUND");
    getDocument(owner_.idToken, "members/new", 404);
    // The value is still 1, so the update to 2 was dropped along with the rest. Integers travel as
    // strings in this JSON format, hence "1".
    EXPECT_EQ(getDocument(owner_.idToken, "members/kept")["fields"]["n"]["integerValue"], "1");
}

TEST_F(DocumentServiceTest, TransformsAreAppliedOnTheServer)
{
    ASSERT_EQ(commit(owner_.idToken,
                     {update("passes/p1",
                             Map{{"userId", owner_.uid}, {"scanCount", 1}, {"tags", firestore::Array{"a", "b"}}})})
                  .status,
              200);
    Json write = update("passes/p1", Map{});
    // An empty mask means that no field is changed by the update part. Without a mask, the empty
    // field map would replace the whole document.
    write["updateMask"] = {{"fieldPaths", Json::array()}};
    write["currentDocument"] = {{"exists", true}};
    // Transforms run in the order given, so two may work on one field. For tags, [a, b] becomes
    // [a, b, c], as b is already there, and then [b, c]. A second run changes nothing more in
    // tags, while scanCount goes from 1 to 2 to 3.
    write["updateTransforms"] = {
        {{"fieldPath", "scanCount"}, {"increment", {{"integerValue", "1"}}}},
        {{"fieldPath", "lastScanned"}, {"setToServerValue", "REQUEST_TIME"}},
        {{"fieldPath", "tags"}, {"appendMissingElements", {{"values", Json::array({str("b"), str("c")})}}}},
        {{"fieldPath", "tags"}, {"removeAllFromArray", {{"values", Json::array({str("a")})}}}}};
    const HttpResponse first = commit(owner_.idToken, {write});
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    // The result reports the value after the transform: 1 plus 1.
    EXPECT_EQ(json(first)["writeResults"][0]["transformResults"][0], Json({{"integerValue", "2"}}));
    app_->clock().advance(5);
    ASSERT_EQ(commit(owner_.idToken, {write}).status, 200);

    const Json fields = getDocument(owner_.idToken, "passes/p1")["fields"];
    EXPECT_EQ(fields["scanCount"]["integerValue"], "3");
    EXPECT_EQ(fields["tags"]["arrayValue"]["values"], Json({str("b"), str("c")}));
    // The time comes from the sandbox clock at the second commit, 5 ms after the start. Only the
    // beginning is compared, so more digits may follow.
    EXPECT_EQ(fields["lastScanned"]["timestampValue"].get<std::string>().rfind("2026-01-05T10:00:00.005", 0), 0u);
}

TEST_F(DocumentServiceTest, PatchHonoursTheUpdateMaskAndPreconditions)
{
    const QByteArray path = docs() + "/members/m1";
    Json body = {{"fields", firestore::encodeFields(Map{{"userId", owner_.uid}, {"name", "Ana"}, {"phone", "1"}})}};
    // Without the condition PATCH creates a missing document, as the next call does; with
    // exists=true it must answer 404 instead.
    EXPECT_EQ(call("PATCH", path + "?currentDocument.exists=true", body, owner_.idToken).status, 404);
    const HttpResponse created = call("PATCH", path, body, owner_.idToken);
    ASSERT_EQ(created.status, 200);
    // The update time serves as the document's version: a later PATCH can demand that it has not
    // changed since.
    const std::string version = json(created)["updateTime"];

    Json rename = {{"fields", firestore::encodeFields(Map{{"name", "Ana H."}})}};
    const HttpResponse stale =
        call("PATCH", path + "?updateMask.fieldPaths=name&currentDocument.updateTime=2020-01-01T00:00:00Z", rename,
             owner_.idToken);
    EXPECT_EQ(json(stale)["error"]["status"], "FAILED_PRECONDITION");
    // The mask names phone but the body has no phone, which deletes that field. The userId is not
    // in the mask, so it is kept although the body lacks it.
    const HttpResponse renamed = call("PATCH",
                                      path +
                                          "?updateMask.fieldPaths=name&updateMask.fieldPaths=phone"
                                          "&currentDocument.updateTime=" +
                                          QByteArray::fromStdString(version),
                                      rename, owner_.idToken);
    ASSERT_EQ(renamed.status, 200) << renamed.body.toStdString();
    const Json fields = json(renamed)["fields"];
    EXPECT_EQ(fields["name"]["stringValue"], "Ana H.");
    EXPECT_EQ(fields["userId"]["stringValue"], owner_.uid);
    EXPECT_FALSE(fields.contains("phone"));
}

TEST_F(DocumentServiceTest, InOverThirtyValuesCursorsAndCount)
{
    Json writes = Json::array();
    // Creates e100 to e124 with passes p0 to p24 and scan times 1000 to 1024. Numbering from 100
    // keeps the ids equally long, so their text order is also their time order.
    for (int i = 0; i < 25; ++i) {
        writes.push_back(
            update("scan_events/e" + std::to_string(100 + i),
                   Map{{"userId", owner_.uid}, {"passId", "p" + std::to_string(i)}, {"scanTime", 1000 + i}}));
    }
    writes.push_back(update("scan_events/foreign", Map{{"userId", other_.uid}, {"passId", "p1"}, {"scanTime", 1}}));
    ASSERT_EQ(commit(other_.idToken, {writes.back()}).status, 200);
    // The foreign event had to be written by its own account. It is taken out again because the
    // owner's commit would be refused as a whole with it in.
    writes.erase(writes.size() - 1);
    ASSERT_EQ(commit(owner_.idToken, writes).status, 200);

    Json passIds = Json::array();
    // Thirty values, p0 to p58 in steps of two, is the most an IN filter may hold here. Only those
    // up to p24 have an event.
    for (int i = 0; i < 30; ++i)
        passIds.push_back(str("p" + std::to_string(i * 2)));
    const Json inQuery = queryOf(
        "scan_events", {{"where", andOf({fieldFilter("userId", "EQUAL", str(owner_.uid)),
                                         fieldFilter("passId", "IN", {{"arrayValue", {{"values", passIds}}}})})}});
    const HttpResponse in = runQuery(owner_.idToken, inQuery);
    ASSERT_EQ(in.status, 200) << in.body.toStdString();
    EXPECT_EQ(json(in).size(), 13u); // p0, p2, ..., p24
    passIds.push_back(str("p99"));
    Json tooMany = inQuery;
    // Index 1 is the IN filter, the second one given to andOf. With p99 it has 31 values, one too
    // many.
    tooMany["where"]["compositeFilter"]["filters"][1]["fieldFilter"]["value"]["arrayValue"]["values"] = passIds;
    EXPECT_EQ(runQuery(owner_.idToken, tooMany).status, 400);

    // Pages of 10 by scanTime, each starting after the last document of the one before.
    std::vector<std::string> seen;
    // Stays null for the first page, which therefore has no startAt.
    Json cursor;
    for (int page = 0; page < 4; ++page) {
        Json query =
            queryOf("scan_events",
                    {{"where", fieldFilter("userId", "EQUAL", str(owner_.uid))},
                     {"orderBy", Json::array({{{"field", {{"fieldPath", "scanTime"}}}, {"direction", "DESCENDING"}}})},
                     {"limit", 10}});
        if (!cursor.is_null())
            query["startAt"] = {{"values", cursor}, {"before", false}};
        const Json results = json(runQuery(owner_.idToken, query));
        int count = 0;
        for (const Json& entry : results) {
            // A result entry need not hold a document; a page without matches can still bring an
            // entry, which must not be counted.
            if (!entry.contains("document"))
                continue;
            ++count;
            seen.push_back(entry["document"]["name"]);
            const Json& fields = entry["document"]["fields"];
            // The cursor holds the sort value and the document's name. The name settles the order
            // between events with equal scan times, so that none is skipped or repeated at a page
            // border.
            cursor = {fields["scanTime"], {{"referenceValue", entry["document"]["name"]}}};
        }
        // 25 events in pages of 10 give 10, 10, 5 and then an empty page.
        EXPECT_EQ(count, page < 2 ? 10 : page == 2 ? 5 : 0) << "page " << page;
    }
    EXPECT_EQ(seen.size(), 25u);
    // A set drops repeats, so 25 here as well means that no event came twice.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 25u);
    EXPECT_EQ(seen.front(), name("scan_events/e124"));

    // Scan times from 1020 up leave e120 to e124. The last two aggregates run over passId, which
    // is text, to show what a sum and an average make of values that are not numbers.
    const Json countQuery = {
        {"structuredAggregationQuery",
         {{"structuredQuery", queryOf("scan_events", {{"where", andOf({fieldFilter("userId", "EQUAL", str(owner_.uid)),
                                                                       fieldFilter("scanTime", "GREATER_THAN_OR_EQUAL",
                                                                                   {{"integerValue", "1020"}})})}})},
          {"aggregations", Json::array({{{"alias", "n"}, {"count", Json::object()}},
                                        {{"alias", "total"}, {"sum", {{"field", {{"fieldPath", "scanTime"}}}}}},
                                        {{"alias", "mean"}, {"avg", {{"field", {{"fieldPath", "scanTime"}}}}}},
                                        {{"alias", "textSum"}, {"sum", {{"field", {{"fieldPath", "passId"}}}}}},
                                        {{"alias", "textMean"}, {"avg", {{"field", {{"fieldPath", "passId"}}}}}}})}}}};
    const HttpResponse counted = call("POST", docs() + ":runAggregationQuery", countQuery, owner_.idToken);
    ASSERT_EQ(counted.status, 200) << counted.body.toStdString();
    const Json fields = json(counted)[0]["result"]["aggregateFields"];
    EXPECT_EQ(fields["n"]["integerValue"], "5");
    EXPECT_EQ(fields["total"]["integerValue"], "5110"); // 1020 + ... + 1024
    // 5110 divided by 5.
    EXPECT_EQ(fields["mean"]["doubleValue"], 1022.0);
    EXPECT_EQ(fields["textSum"]["integerValue"], "0") << "only numbers take part";
    EXPECT_TRUE(fields["textMean"].contains("nullValue")) << "no numbers: no average";
}

TEST_F(DocumentServiceTest, OrderedPagesReadInBatchesMatchAFullEvaluation)
{
    // 900 events, every 97th on the "rare" device, plus two whose scanTime is not a number.
    std::vector<firestore::Write> writes;
    const auto add = [&](const std::string& id, firestore::Value scanTime, const char* device) {
        firestore::Write write;
        write.update.name = name("scan_events/" + id);
        write.update.fields = Map{{"userId", owner_.uid}, {"deviceId", device}, {"scanTime", std::move(scanTime)}};
        writes.push_back(std::move(write));
    };
    for (int i = 0; i < 900; ++i) {
        // Odd numbers are stored as integers and even ones as i + 0.5, so the ordering has to
        // compare integers with doubles. The rare events are i = 0, 97, 194 and so on up to 873,
        // ten in all, with the ids n1000 to n1873.
        add("n" + std::to_string(1000 + i), i % 2 ? firestore::Value(i) : firestore::Value(i + 0.5),
            i % 97 == 0 ? "rare" : "common");
    }
    add("timestamp", firestore::Timestamp{5, 0}, "rare");
    add("text", "late", "rare");
    add("other-account", 10'000, "rare");
    // Gives the last event to the other account. Its scanTime of 10'000 is above all the other
    // numbers, so it would show up in the pages if the account filter were missed.
    writes.back().update.fields.set("userId", other_.uid);
    app_->documentService().commit(firestore::DatabaseId{"p"}, writes, nullptr);

    // Runs one ordered page over the rare events and returns only the ids. The filter keeps about
    // one event in a hundred, so a page has to look at far more events than it returns.
    const auto page = [&](const char* direction, int limit, Json startAt) {
        Json query = queryOf(
            "scan_events",
            {{"where",
              andOf({fieldFilter("userId", "EQUAL", str(owner_.uid)), fieldFilter("deviceId", "EQUAL", str("rare"))})},
             {"orderBy", Json::array({{{"field", {{"fieldPath", "scanTime"}}}, {"direction", direction}}})},
             {"limit", limit}});
        if (!startAt.is_null())
            query["startAt"] = startAt;
        std::vector<std::string> ids;
        for (const Json& entry : json(runQuery(owner_.idToken, query))) {
            if (entry.contains("document")) {
                const std::string documentName = entry["document"]["name"];
                ids.push_back(documentName.substr(documentName.rfind('/') + 1));
            }
        }
        return ids;
    };
    // Firestore orders values by type before it compares them: numbers, then timestamps, then
    // texts. Descending order thus begins with the text and the timestamp, before the largest
    // number.
    EXPECT_EQ(page("DESCENDING", 4, nullptr), (std::vector<std::string>{"text", "timestamp", "n1873", "n1776"}));
    EXPECT_EQ(page("ASCENDING", 3, nullptr), (std::vector<std::string>{"n1000", "n1097", "n1194"}));
    const Json afterSecond = {
        {"values", Json::array({{{"integerValue", "97"}}, {{"referenceValue", name("scan_events/n1097")}}})},
        {"before", false}};
    // The limit of 20 is larger than what is left: eight numbers after n1097, then the timestamp
    // and the text.
    EXPECT_EQ(page("ASCENDING", 20, afterSecond),
              (std::vector<std::string>{"n1194", "n1291", "n1388", "n1485", "n1582", "n1679", "n1776", "n1873",
                                        "timestamp", "text"}));
    // The first batch ends before the next number: the texts and timestamps it holds must not fill the page.
    const Json afterThird = {
        {"values", Json::array({{{"doubleValue", 194.5}}, {{"referenceValue", name("scan_events/n1194")}}})},
        {"before", false}};
    // The cursor stands at 194.5, so the page must go on with 291 and 388.5.
    EXPECT_EQ(page("ASCENDING", 2, afterThird), (std::vector<std::string>{"n1291", "n1388"}));
}

TEST_F(DocumentServiceTest, BatchGetAndCreateWithGeneratedIds)
{
    // Posting to a collection with no id lets the server choose one, so the name has to be taken
    // from the answer.
    const HttpResponse created = call("POST", docs() + "/users/" + QByteArray::fromStdString(owner_.uid) + "/notes",
                                      {{"fields", firestore::encodeFields(Map{{"t", "x"}})}}, owner_.idToken);
    ASSERT_EQ(created.status, 200);
    const std::string createdName = json(created)["name"];
    // The answers come in the order of the names asked for, and a document that does not exist is
    // listed as missing instead of failing the request.
    const HttpResponse batch =
        call("POST", docs() + ":batchGet", {{"documents", {createdName, name("users/" + owner_.uid + "/notes/none")}}},
             owner_.idToken);
    ASSERT_EQ(batch.status, 200);
    EXPECT_EQ(json(batch)[0]["found"]["name"], createdName);
    EXPECT_EQ(json(batch)[1]["missing"], name("users/" + owner_.uid + "/notes/none"));
    EXPECT_EQ(call("POST", docs() + ":batchGet", {{"documents", Json::array({createdName})}}, other_.idToken).status,
              403);
}

TEST_F(DocumentServiceTest, ATransactionCommitsOnlyWhileWhatItReadAnswersAsBefore)
{
    ASSERT_EQ(commit(owner_.idToken, {update("passes/p1", Map{{"userId", owner_.uid}, {"n", 1}}),
                                      update("scan_events/e1", Map{{"userId", owner_.uid}, {"passId", "p1"}})})
                  .status,
              200);
    const Json visits = queryOf("scan_events", {{"where", andOf({fieldFilter("userId", "EQUAL", str(owner_.uid)),
                                                                 fieldFilter("passId", "EQUAL", str("p1"))})}});
    // The argument is a two-element array of a key and a value. Inside the braces nlohmann::json
    // takes such an array for one member of the object, so the caller chooses which transaction
    // field goes into the body.
    const auto queryIn = [&](const Json& transaction) {
        const HttpResponse answer =
            call("POST", docs() + ":runQuery", {{"structuredQuery", visits}, transaction}, owner_.idToken);
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        // The id of a transaction started by the query comes with the first entry of the answer.
        return json(answer)[0].value("transaction", std::string());
    };
    // Commits a new visit of pass p1. Since that is what the query above looks for, each
    // successful commit changes the answer that another open transaction has read.
    const auto commitIn = [&](const std::string& transaction, const std::string& event) {
        return call("POST", docs() + ":commit",
                    {{"transaction", transaction},
                     {"writes", {update("scan_events/" + event, Map{{"userId", owner_.uid}, {"passId", "p1"}})}}},
                    owner_.idToken);
    };

    // Two desks read the same visits; the second commit would change what the first one's answer was.
    const std::string first = queryIn({"newTransaction", Json::object()});
    // Both transactions have read before either commits; otherwise the second would already have
    // seen the first one's visit.
    const std::string second = queryIn({"newTransaction", Json::object()});
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(commitIn(first, "e2").status, 200);
    const HttpResponse late = commitIn(second, "e3");
    EXPECT_EQ(late.status, 409);
    EXPECT_EQ(json(late)["error"]["status"], "ABORTED");
    getDocument(owner_.idToken, "scan_events/e3", 404);
    EXPECT_EQ(commitIn(second, "e3").status, 400) << "an aborted transaction is over";

    // A document read by get or batchGet: a write in between aborts, an unchanged read commits.
    struct Case {
        const char* name;
        bool changedInBetween;
        int status;
    };
    for (const Case& c : {Case{"changed", true, 409}, Case{"unchanged", false, 200}}) {
        SCOPED_TRACE(c.name);
        // This transaction is opened first and then reads an existing pass, while the one below is
        // opened by the batchGet itself. Both ways must record what was read.
        const std::string byGet = json(call("POST", docs() + ":beginTransaction", Json::object(), owner_.idToken))
                                      .value("transaction", std::string());
        ASSERT_EQ(
            call("GET", docs() + "/passes/p1?transaction=" + QByteArray::fromStdString(byGet), nullptr, owner_.idToken)
                .status,
            200);
        // In the first round this document does not exist. Finding nothing is a read as well, so
        // creating the document in between must abort the commit.
        const HttpResponse batch =
            call("POST", docs() + ":batchGet",
                 {{"documents", {name("passes/none")}}, {"newTransaction", Json::object()}}, owner_.idToken);
        const std::string byBatch = json(batch)[0].value("transaction", std::string());
        if (c.changedInBetween) {
            // Moves the clock on so that the write in between gets a later time than the read.
            app_->clock().advance(1);
            ASSERT_EQ(commit(owner_.idToken, {update("passes/p1", Map{{"userId", owner_.uid}, {"n", 2}}),
                                              update("passes/none", Map{{"userId", owner_.uid}})})
                          .status,
                      200);
        }
        EXPECT_EQ(commitIn(byGet, std::string("g-") + c.name).status, c.status);
        EXPECT_EQ(commitIn(byBatch, std::string("b-") + c.name).status, c.status);
    }
    // An id the server never gave out is a bad request, not a conflict that a client would try
    // again.
    EXPECT_EQ(commitIn(std::string("unknown"), "e9").status, 400);
    EXPECT_EQ(
        commitIn(json(call("POST", docs() + ":beginTransaction", Json::object(), owner_.idToken))["transaction"], "e9")
            .status,
        200)
        << "a transaction that read nothing";
    const std::string others = json(call("POST", docs() + ":beginTransaction", Json::object(), other_.idToken))
                                   .value("transaction", std::string());
    EXPECT_EQ(commitIn(others, "e10").status, 400) << "another caller's transaction";

    // Reads inside a transaction are served where its commit is judged.
    EXPECT_FALSE(SandboxApp::isRead(requestOf("GET", docs() + "/passes/p1?transaction=abc", {})));
    // A query that opens a transaction must not be classed as a plain read, even though it writes
    // nothing; the same holds for a get that names a transaction.
    EXPECT_FALSE(SandboxApp::isRead(requestOf("POST", docs() + ":runQuery", R"({"newTransaction":{}})")));
    EXPECT_TRUE(SandboxApp::isRead(requestOf("POST", docs() + ":runQuery", R"({"structuredQuery":{}})")));
}

TEST_F(DocumentServiceTest, AQueryInATransactionAbortsItsCommitOnlyWhenItsAnswerChanged)
{
    const Json visits = queryOf("scan_events", {{"where", andOf({fieldFilter("userId", "EQUAL", str(owner_.uid)),
                                                                 fieldFilter("passId", "EQUAL", str("p1"))})}});
    const auto commitIn = [&](const std::string& transaction, const std::string& event) {
        return call("POST", docs() + ":commit",
                    {{"transaction", transaction},
                     {"writes", {update("scan_events/" + event, Map{{"userId", owner_.uid}, {"passId", "p1"}})}}},
                    owner_.idToken);
    };
    // One round of the table: the writes made between the query and the commit, and the status
    // that the commit must then have.
    struct Case {
        const char* name;
        std::vector<Json> inBetween;
        int status;
    };
    // What matters is the query's answer, not its collection. A visit of p2 is written to
    // scan_events without harm, while moving v0 from p1 to p2 takes it out of the answer and a new
    // visit of p1 adds to it; both of these abort.
    const std::vector<Case> cases = {
        {"nothing written", {}, 200},
        {"another collection", {update("passes/p9", Map{{"userId", owner_.uid}})}, 200},
        {"another pass's visit", {update("scan_events/x1", Map{{"userId", owner_.uid}, {"passId", "p2"}})}, 200},
        {"a visit it answered changed", {update("scan_events/v0", Map{{"userId", owner_.uid}, {"passId", "p2"}})}, 409},
        {"a new visit of the pass", {update("scan_events/x2", Map{{"userId", owner_.uid}, {"passId", "p1"}})}, 409},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_->clock().advance(1);
        // Puts v0 back to pass p1 before each round, because one of the cases moves it away.
        // Visits committed by earlier rounds stay, which does no harm as each round reads anew.
        ASSERT_EQ(
            commit(owner_.idToken, {update("scan_events/v0", Map{{"userId", owner_.uid}, {"passId", "p1"}})}).status,
            200);
        const HttpResponse read =
            call("POST", docs() + ":runQuery", {{"structuredQuery", visits}, {"newTransaction", Json::object()}},
                 owner_.idToken);
        ASSERT_EQ(read.status, 200);
        const std::string transaction = json(read)[0].value("transaction", std::string());
        // The first case writes nothing at all, so no commit is sent for it.
        if (!c.inBetween.empty()) {
            app_->clock().advance(1);
            ASSERT_EQ(commit(owner_.idToken, Json(c.inBetween)).status, 200);
        }
        // The running number gives each commit a document of its own, so no round overwrites a
        // visit from an earlier one.
        EXPECT_EQ(commitIn(transaction, "t" + std::to_string(n++)).status, c.status);
    }
}

} // namespace
} // namespace merovin::sandbox::test
