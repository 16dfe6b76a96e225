/*
 * Sends malformed, oversized and foreign requests to the sandbox's document and search routes and
 * checks that they end in a definite refusal or an empty result. The fixture signs up two
 * accounts, of which the first owns members/m1, so a test can tell a bad value from a missing
 * right. Bodies that are too deep or too odd for a JSON value are assembled as text and posted
 * raw; the rest go through the fixture's JSON helpers. The later tests turn from values to
 * ownership: who may see or change a document, and what the answer gives away.
 */
#include "sandbox_fixture.h"

#include <QUrl>

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

// `levels` typed map values nested in one another, as raw JSON text (no JSON value is built for it).
std::string nestedMapsText(int levels)
{
    // Plain loops keep the builder free of recursion, so 30,000 levels cost the test no stack.
    // Each opening piece leaves three braces open, which the "}}}" of the second loop closes.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"mapValue":{"fields":{"f":)";
    text += R"({"stringValue":"x"})";
    for (int i = 0; i < levels; ++i)
        text += "}}}";
    return text;
}

// Wraps one IS_NULL filter in `levels` AND filters of one element each. As with the maps, the text
// is built by loops, and "]}}" closes the list and the two objects that a level opens.
std::string nestedFiltersText(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"compositeFilter":{"op":"AND","filters":[)";
    text += R"({"unaryFilter":{"op":"IS_NULL","field":{"fieldPath":"a"}}})";
    for (int i = 0; i < levels; ++i)
        text += "]}}";
    return text;
}

class HostileInputTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be up before signUp() and commit() can be used. members/m1 is
        // written over HTTP with the owner's token, so the tests start from a document that passed
        // the ordinary write rules.
        SandboxFixture::SetUp();
        owner_ = signUp("owner@example.test");
        other_ = signUp("other@example.test");
        ASSERT_EQ(commit(owner_.idToken, {update("members/m1", Map{{"userId", owner_.uid}, {"name", "Ana"}})}).status,
                  200);
    }

    // Splices the fields into the body unparsed, so that text which no JSON helper would produce
    // reaches the server as it stands. It commits as the owner; fieldsText must be a whole object,
    // braces included.
    HttpResponse commitFields(const std::string& fieldsText, const std::string& path = "members/x")
    {
        const std::string body =
            R"({"writes":[{"update":{"name":")" + name(path) + R"(","fields":)" + fieldsText + "}}]}";
        return callRaw("POST", docs() + ":commit", QByteArray::fromStdString(body), owner_.idToken);
    }

    // A fields object owned by the owner, with `members` (text of further members) after userId.
    std::string ownFields(const std::string& members) const
    {
        // The userId makes the write one the owner may do, so a 400 comes from the added members
        // and not from the ownership check. `members` must not be empty, since a comma is already
        // placed before it.
        return R"({"userId":{"stringValue":")" + owner_.uid + R"("},)" + members + "}";
    }

    // Reads the error's status name from the body, which tells more than the HTTP code: several
    // kinds of error can share a 400. The default covers an error object without a status.
    static std::string statusOf(const HttpResponse& response) { return json(response)["error"].value("status", ""); }

    SignedIn owner_;
    SignedIn other_;
};

TEST_F(HostileInputTest, DeepNestingIsRefusedAsInvalidArgumentInsteadOfOverflowingTheStack)
{
    // The document store's own bound: a top-level field is at depth 1, each map adds one.
    EXPECT_EQ(commitFields(ownFields(R"("top":)" + nestedMapsText(19))).status, 200);
    // With "top" at depth 1, the 19 maps above reach depth 20 and pass; one map more reaches 21
    // and is refused. The pair pins the bound from both sides.
    const HttpResponse tooDeep = commitFields(ownFields(R"("top":)" + nestedMapsText(20)));
    EXPECT_EQ(tooDeep.status, 400) << tooDeep.body.toStdString();
    EXPECT_EQ(statusOf(tooDeep), "INVALID_ARGUMENT");

    // The first three bodies are deep enough to exhaust the stack of a recursive reader, each
    // through a different construct: maps, bare arrays, filters. The last has just 25 levels,
    // which a stack easily holds, so it tests the filter bound itself.
    const struct {
        const char* what;
        QByteArray target;
        std::string body;
    } hostile[] = {
        {"30,000 nested maps", docs() + ":commit",
         R"({"writes":[{"update":{"name":")" + name("members/x") + R"(","fields":{"top":)" + nestedMapsText(30'000) +
             "}}}]}"},
        {"30,000 nested arrays", docs() + "/members/x",
         R"({"fields":{"a":)" + std::string(30'000, '[') + std::string(30'000, ']') + "}}"},
        {"30,000 nested filters", docs() + ":runQuery",
         R"({"structuredQuery":{"from":[{"collectionId":"members"}],"where":)" + nestedFiltersText(30'000) + "}}"},
        {"filters past the bound", docs() + ":runQuery",
         R"({"structuredQuery":{"from":[{"collectionId":"members"}],"where":)" + nestedFiltersText(25) + "}}"},
    };
    for (const auto& c : hostile) {
        // A target ending in "/x" is a single document and takes PATCH; the ":commit" and
        // ":runQuery" targets take POST.
        const HttpResponse response = callRaw(c.target.endsWith("/x") ? "PATCH" : "POST", c.target,
                                              QByteArray::fromStdString(c.body), owner_.idToken);
        EXPECT_EQ(response.status, 400) << c.what << ": " << response.body.left(300).toStdString();
        EXPECT_EQ(statusOf(response), "INVALID_ARGUMENT") << c.what;
    }
    EXPECT_EQ(callRaw("POST", docs() + ":commit", QByteArray(11 * 1024 * 1024, ' '), owner_.idToken).status, 400)
        << "a body over the request size limit";
}

TEST_F(HostileInputTest, ValuesTheServiceRefusesAreRefusedAndNothingIsWritten)
{
    // Both names are well formed and differ from this database's names in one part, the project
    // here and the database in the next, so each check is tested by itself.
    const std::string otherProject = "projects/elsewhere/databases/(default)/documents/members/m1";
    const std::string otherDatabase = "projects/p/databases/second/documents/members/m1";
    // The numeric cases lie just past a limit: latitude ends at 90 and longitude at -180, and
    // 253402300800 seconds is the first second of year 10000. The inner array is refused although
    // it is empty. name("members") has a single path segment, so it names a collection and no
    // document.
    const struct {
        const char* what;
        std::string fields;
    } refused[] = {
        {"array in array", R"({"a":{"arrayValue":{"values":[{"arrayValue":{}}]}}})"},
        {"latitude", R"({"g":{"geoPointValue":{"latitude":91,"longitude":0}}})"},
        {"longitude", R"({"g":{"geoPointValue":{"latitude":0,"longitude":-180.5}}})"},
        {"year 0", R"({"t":{"timestampValue":"0000-06-01T00:00:00Z"}})"},
        {"year 10000", R"({"t":{"timestampValue":{"seconds":"253402300800"}}})"},
        {"nullValue not null", R"({"n":{"nullValue":1}})"},
        {"empty field name", R"({"":{"stringValue":"x"}})"},
        {"empty nested field name", R"({"m":{"mapValue":{"fields":{"":{"integerValue":"1"}}}}})"},
        {"reference into another project", R"({"r":{"referenceValue":")" + otherProject + R"("}})"},
        {"reference into another database", R"({"r":{"referenceValue":")" + otherDatabase + R"("}})"},
        {"reference to a collection", R"({"r":{"referenceValue":")" + name("members") + R"("}})"},
    };
    for (const auto& c : refused) {
        // substr() takes off the outer braces, so {"n":...} becomes "n":... and can follow userId
        // inside the object that ownFields() builds.
        const HttpResponse response =
            commitFields(ownFields(c.fields.substr(1, c.fields.size() - 2)), "members/refused");
        EXPECT_EQ(response.status, 400) << c.what << ": " << response.body.toStdString();
        EXPECT_EQ(statusOf(response), "INVALID_ARGUMENT") << c.what;
    }
    // The owner could read this document if it existed, so 404 means that none of the refused
    // commits left one behind.
    EXPECT_EQ(call("GET", docs() + "/members/refused", nullptr, owner_.idToken).status, 404);

    // Transforms and deep update paths cannot build what a plain write may not.
    const Json arrayIntoArray = {
        {"update", {{"name", name("members/m1")}, {"fields", firestore::encodeFields(Map{{"userId", owner_.uid}})}}},
        {"updateTransforms",
         Json::array({{{"fieldPath", "tags"},
                       {"appendMissingElements", {{"values", Json::array({{{"arrayValue", Json::object()}}})}}}}})}};
    // The plain fields of this write are valid; it is the appended element, itself an array, that
    // would put an array inside the array "tags".
    EXPECT_EQ(commit(owner_.idToken, {arrayIntoArray}).status, 400);
    // Makes a path of 26 segments, 1 + 25, where a transform would have to create the maps in
    // between and so pass the depth of 20.
    std::string deepPath = "a";
    for (int i = 0; i < 25; ++i)
        deepPath += ".a";
    const Json deepTransform = {
        {"update", {{"name", name("members/m1")}, {"fields", firestore::encodeFields(Map{{"userId", owner_.uid}})}}},
        {"updateTransforms", Json::array({{{"fieldPath", deepPath}, {"setToServerValue", "REQUEST_TIME"}}})}};
    EXPECT_EQ(commit(owner_.idToken, {deepTransform}).status, 400);

    // A reference into this database is kept.
    const std::string fields =
        R"({"userId":{"stringValue":")" + owner_.uid + R"("},"r":{"referenceValue":")" + name("members/m1") + R"("}})";
    EXPECT_EQ(commitFields(fields, "members/kept").status, 200);
}

TEST_F(HostileInputTest, DocumentIdsMustBeValidUtf8WithoutNul)
{
    const Json fields = {{"fields", firestore::encodeFields(Map{{"userId", owner_.uid}})}};
    // FF and FE occur nowhere in UTF-8, C3 opens a two-byte character that "x" cannot complete,
    // and %00 decodes to NUL. Each id is tried both in the path and as documentId, as the two
    // arrive by different ways.
    for (const QByteArray id : {"id%FFx", "id%FEx", "id%C3x", "a%00b"}) {
        EXPECT_EQ(call("PATCH", docs() + "/members/" + id, fields, owner_.idToken).status, 400) << id.toStdString();
        EXPECT_EQ(call("POST", docs() + "/members?documentId=" + id, fields, owner_.idToken).status, 400)
            << id.toStdString();
    }
    // The length 11 is given because a string built from the literal alone would end at the NUL
    // and commit the valid id "a".
    EXPECT_EQ(commit(owner_.idToken, {update(std::string("members/a\0b", 11), Map{{"userId", owner_.uid}})}).status,
              400);
    // The same C3 as above, now followed by a byte that completes the character.
    EXPECT_EQ(call("PATCH", docs() + "/members/id%C3%A9x", fields, owner_.idToken).status, 200) << "é is valid";
}

TEST_F(HostileInputTest, OffsetsAndPagesStay64BitOrAreRefused)
{
    // The filter keeps the query within the caller's own documents; without it a refusal could
    // come from the access rules instead of the numbers under test.
    const Json own = {
        {"fieldFilter",
         {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", owner_.uid}}}}}};
    const auto members = [&own](Json members) {
        members["where"] = own;
        return queryOf("members", std::move(members));
    };
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would be 1 and look like a valid offset or
    // limit.
    EXPECT_EQ(runQuery(owner_.idToken, members({{"offset", 4294967297LL}})).status, 400);
    EXPECT_EQ(runQuery(owner_.idToken, members({{"limit", 4294967297LL}})).status, 400);
    // Both numbers are the largest 32-bit value and are accepted, but their sum, 4294967294, no
    // longer fits a signed 32-bit integer. The offset must still skip everything, so the first
    // result holds no document.
    const HttpResponse large = runQuery(owner_.idToken, members({{"offset", 2147483647}, {"limit", 2147483647}}));
    ASSERT_EQ(large.status, 200) << large.body.toStdString();
    EXPECT_FALSE(json(large)[0].contains("document"));
    // The same numbers with an ordering, where offset and limit apply to sorted results.
    const Json ordered = members(
        {{"orderBy", Json::array({{{"field", {{"fieldPath", "n"}}}}})}, {"offset", 2147483647}, {"limit", 2147483647}});
    EXPECT_EQ(runQuery(owner_.idToken, ordered).status, 200);

    // Listing a collection the caller may read whole: its own devices.
    const QByteArray devices = docs() + "/users/" + QByteArray::fromStdString(owner_.uid) + "/devices";
    EXPECT_EQ(call("GET", devices + "?pageToken=4294967296", nullptr, owner_.idToken).status, 200);
    EXPECT_FALSE(json(call("GET", devices + "?pageToken=4294967296", nullptr, owner_.idToken)).contains("documents"))
        << "a token past 32 bits is not wrapped back to the first page";
    EXPECT_EQ(call("GET", devices + "?pageSize=x", nullptr, owner_.idToken).status, 400);
    EXPECT_EQ(call("GET", devices + "?pageToken=-1", nullptr, owner_.idToken).status, 400);
}

class HostileSearchTest : public HostileInputTest {
protected:
    // Search takes the id token in a header of its own, so the usual token argument stays empty.
    // The body goes out raw for the nested lists.
    HttpResponse searchRaw(const QByteArray& body)
    {
        return callRaw("POST", "/1/indexes/members/query", body, {}, {{"X-Merovin-Id-Token", owner_.idToken}});
    }
};

TEST_F(HostileSearchTest, FacetNestingIsBoundedAndPagesStay64Bit)
{
    const std::string deep = std::string(100'000, '[') + "\"name:Ana\"" + std::string(100'000, ']');
    // Percent-encoding hides the quotes around name:Ana, which would otherwise end the JSON string
    // that holds params.
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(deep));
    // The same deep list comes once as JSON and once inside params, since both ways lead to a
    // facet parser. Three levels is the smallest nesting refused; lists in a list are the deepest
    // form allowed.
    const struct {
        const char* what;
        QByteArray body;
    } refused[] = {
        {"100,000 nested facet lists", QByteArray::fromStdString(R"({"facetFilters":)" + deep + "}")},
        {"100,000 nested in params", R"({"params":"facetFilters=)" + encoded + R"("})"},
        {"three levels", R"({"facetFilters":[[["name:Ana"]]]})"},
        {"a number", R"({"facetFilters":[5]})"},
    };
    for (const auto& c : refused) {
        const HttpResponse response = searchRaw(c.body);
        EXPECT_EQ(response.status, 400) << c.what << ": " << response.body.left(200).toStdString();
    }
    // Names in one inner list are alternatives, so the only member, Ana, matches although no Bo
    // exists.
    const Json ana = json(searchRaw(R"({"facetFilters":[["name:Ana","name:Bo"]]})"));
    EXPECT_EQ(ana["nbHits"], 1);

    // At 1000 hits a page, page 2^40 starts at about 1.1 * 10^15, which needs 64 bits. The page
    // must come back unchanged and not cut down.
    const std::int64_t farPage = 1LL << 40;
    const Json far =
        json(searchRaw(QByteArray::fromStdString(R"({"page":)" + std::to_string(farPage) + R"(,"hitsPerPage":1000})")));
    EXPECT_EQ(far["page"], farPage);
    EXPECT_TRUE(far["hits"].empty());
    // One hit a page makes the offset exactly 2^32; wrapped to 0 it would return m1, so empty hits
    // prove the full width.
    const Json wrapping = json(searchRaw(R"({"page":4294967296,"hitsPerPage":1})"));
    EXPECT_TRUE(wrapping["hits"].empty()) << "page 2^32 is not page 0";
}

TEST_F(HostileInputTest, ADocumentBelowAnotherAccountsDocumentBelongsToThatAccount)
{
    const std::string own = "members/m1/notes/n1";
    // The other account puts its own uid into the note, yet the document above decides: m1 belongs
    // to the owner.
    EXPECT_EQ(commit(other_.idToken, {update(own, Map{{"userId", other_.uid}})}).status, 403);
    EXPECT_EQ(commit(other_.idToken, {update("members/none/notes/n1", Map{{"userId", other_.uid}})}).status, 403)
        << "below a missing document nobody owns";
    // The note carries no userId at all; the owner may write it on the strength of owning m1.
    ASSERT_EQ(commit(owner_.idToken, {update(own, Map{{"text", "hello"}})}).status, 200);

    EXPECT_EQ(call("GET", docs() + "/" + QByteArray::fromStdString(own), nullptr, owner_.idToken).status, 200);
    // Reading answers 404, as if the note did not exist, while deleting answers 403.
    EXPECT_EQ(call("GET", docs() + "/" + QByteArray::fromStdString(own), nullptr, other_.idToken).status, 404);
    EXPECT_EQ(call("DELETE", docs() + "/" + QByteArray::fromStdString(own), nullptr, other_.idToken).status, 403);
    const HttpResponse listed = call("GET", docs() + "/members/m1/notes", nullptr, owner_.idToken);
    ASSERT_EQ(listed.status, 200);
    EXPECT_EQ(json(listed)["documents"].size(), 1u);
    // A list the caller may not see comes back without "documents" instead of as an error.
    EXPECT_FALSE(json(call("GET", docs() + "/members/m1/notes", nullptr, other_.idToken)).contains("documents"));
}

TEST_F(HostileInputTest, AnUnreadableDocumentLooksMissing)
{
    const auto get = [&](const char* path) { return call("GET", docs() + "/" + path, nullptr, other_.idToken); };
    const HttpResponse unreadable = get("members/m1");
    const HttpResponse missing = get("members/m9");
    EXPECT_EQ(unreadable.status, 404);
    EXPECT_EQ(missing.status, 404);
    // Equal codes alone would not do: a differing status name in the body would still tell the two
    // cases apart.
    EXPECT_EQ(statusOf(unreadable), statusOf(missing));

    const HttpResponse batch =
        call("POST", docs() + ":batchGet", {{"documents", {name("members/m1"), name("members/m9")}}}, other_.idToken);
    ASSERT_EQ(batch.status, 200) << batch.body.toStdString();
    // Results are read by position, in the order of the request: m1 exists but is unreadable, m9
    // does not exist, and both are reported as missing.
    EXPECT_EQ(json(batch)[0]["missing"], name("members/m1"));
    EXPECT_EQ(json(batch)[1]["missing"], name("members/m9"));
}

TEST_F(HostileInputTest, AStaffGrantByEmailCountsOnlyForAVerifiedAddress)
{
    // The grant is stored through the document service directly and not with a user's token over
    // HTTP. It links the address to the owner's account through mainUserId.
    app_->documentService().commit(firestore::DatabaseId{"p"},
                                   {firestore::decodeWrite(update("employees/e1", Map{{"email", "desk@example.test"},
                                                                                      {"mainUserId", owner_.uid}}))},
                                   nullptr);
    // Signing up with the granted address is all that happens here; no step verifies it, so the
    // grant must not count yet.
    const SignedIn pending = signUp("desk@example.test");
    EXPECT_EQ(call("GET", docs() + "/members/m1", nullptr, pending.idToken).status, 404);
    // The three routes deny in their own ways: the single read with 404, search with 200 and no
    // hits, the query with 403.
    const HttpResponse hits = callRaw("POST", "/1/indexes/members/query", R"({"query":"ana"})", {},
                                      {{"X-Merovin-Id-Token", pending.idToken}});
    ASSERT_EQ(hits.status, 200);
    EXPECT_EQ(json(hits)["nbHits"], 0);
    EXPECT_EQ(runQuery(pending.idToken, queryOf("members", {{"where",
                                                             {{"fieldFilter",
                                                               {{"field", {{"fieldPath", "userId"}}},
                                                                {"op", "EQUAL"},
                                                                {"value", {{"stringValue", owner_.uid}}}}}}}}))
                  .status,
              403);
}

} // namespace
} // namespace merovin::sandbox::test
