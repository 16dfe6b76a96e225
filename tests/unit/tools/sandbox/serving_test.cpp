/*
 * Checks that reads can be answered on reader threads without the client noticing. The first test
 * covers the choice SandboxApp::isRead makes for a request; the others send requests through
 * ServingThreads, built on the fixture's app and the same data directory. What they look for is
 * that a read sees the writes answered before it, that changed grants and expired tokens take
 * effect, and that overlapping requests all get their answer.
 */
#include "sandbox_fixture.h"

#include "tools/sandbox/server/serving_threads.h"

namespace merovin::sandbox::test {
namespace {

using firestore::Map;

TEST(ServingRoutes, OnlyDocumentReadsAndSearchGoToTheReaders)
{
    // The method alone does not decide. Queries and batchGet are reads although they are POSTs,
    // while commit and beginTransaction are not. A colon in a document id, as in a:b, must not be
    // mistaken for such an operation, and a GET for a stored object stays away from the readers
    // too.
    const struct {
        QByteArray method;
        QByteArray target;
        bool read;
    } cases[] = {
        {"GET", "/v1/projects/p/databases/(default)/documents/members/m1", true},
        {"GET", "/v1/projects/p/databases/(default)/documents/members?pageSize=5", true},
        {"POST", "/v1/projects/p/databases/(default)/documents:runQuery", true},
        {"POST", "/v1/projects/p/databases/(default)/documents/members/m1:runQuery", true},
        {"POST", "/v1/projects/p/databases/(default)/documents:runAggregationQuery", true},
        {"POST", "/v1/projects/p/databases/(default)/documents:batchGet", true},
        {"POST", "/v1/projects/p/databases/(default)/documents:beginTransaction", false},
        {"POST", "/1/indexes/members/query", true},
        {"POST", "/v1/projects/p/databases/(default)/documents:commit", false},
        {"POST", "/v1/projects/p/databases/(default)/documents/members?documentId=m2", false},
        {"PATCH", "/v1/projects/p/databases/(default)/documents/members/m1", false},
        {"DELETE", "/v1/projects/p/databases/(default)/documents/members/m1", false},
        {"POST", "/v1/projects/p/databases/(default)/documents/members/a:b", false},
        {"PATCH", "/api/pass", false},
        {"POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp", false},
        {"GET", "/v0/b/bucket/o/images%2Fa.png", false},
        {"HEAD", "/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SandboxApp::isRead(requestOf(c.method, c.target, {})), c.read)
            << c.method.toStdString() << " " << c.target.toStdString();
    }
}

// The app served as the process serves it: reads on reader threads over their own connections.
class ServingTest : public SandboxFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the sign-ups use the app. Both users exist before
        // the serving threads start.
        SandboxFixture::SetUp();
        owner_ = signUp("owner@example.test");
        staff_ = signUp("staff@example.test");
        SandboxOptions options;
        // The readers open their own connections, so they must be pointed at the directory the app
        // writes to.
        options.dataDirectory = dataDirectory();
        // One reader: every read meets what that reader remembered from the reads before.
        serving_ = std::make_unique<ServingThreads>(*app_, options, 1);
    }
    // Releases the serving threads while the app they were built on still exists.
    void TearDown() override { serving_.reset(); }

    // Sends one request through the serving threads and runs the task until its answer is there. A
    // null body is sent as no bytes at all, not as the JSON text "null".
    HttpResponse serve(const QByteArray& method, const QByteArray& target, const Json& body, const QByteArray& idToken)
    {
        return merovin::test::runTask(
            serving_->handle(requestOf(method, target, body.is_null() ? QByteArray() : toBytes(body), idToken)));
    }

    // Writes the membership straight into the app's document store, not through the serving
    // threads. Each call replaces the same document and gives it the same two times, so only the
    // status tells the old version from the new one.
    void grant(const char* status)
    {
        app_->documents().put(
            StoredDocument{"memberships/g1", Map{{"userId", staff_.uid}, {"accountId", owner_.uid}, {"status", status}},
                           firestore::Timestamp::fromMillis(kStartMs), firestore::Timestamp::fromMillis(kStartMs)});
    }

    SignedIn owner_;
    SignedIn staff_;
    std::unique_ptr<ServingThreads> serving_;
};

TEST_F(ServingTest, ReadsSeeEveryAnsweredWriteAndGrantsAsTheyAreNow)
{
    // The same document is overwritten three times and read after each answer. The single reader
    // has already seen the previous value, so anything it kept too long would show up as n - 1.
    for (int n = 1; n <= 3; ++n) {
        const HttpResponse written = serve(
            "POST", docs() + ":commit",
            {{"writes", Json::array({update("passes/p1", Map{{"userId", owner_.uid}, {"n", n}})})}}, owner_.idToken);
        ASSERT_EQ(written.status, 200) << written.body.toStdString();
        const HttpResponse read = serve("GET", docs() + "/passes/p1", nullptr, owner_.idToken);
        ASSERT_EQ(read.status, 200);
        EXPECT_EQ(json(read)["fields"]["n"]["integerValue"], std::to_string(n));
    }

    // A grant opens the account to the staff member at once, and its end closes it at once.
    EXPECT_EQ(serve("GET", docs() + "/passes/p1", nullptr, staff_.idToken).status, 404);
    grant("active");
    EXPECT_EQ(serve("GET", docs() + "/passes/p1", nullptr, staff_.idToken).status, 200);
    grant("removed");
    EXPECT_EQ(serve("GET", docs() + "/passes/p1", nullptr, staff_.idToken).status, 404);

    // A token read before expires on time.
    app_->clock().advance(TokenIssuer::kIdTokenLifetimeS * 1000);
    EXPECT_EQ(serve("GET", docs() + "/passes/p1", nullptr, owner_.idToken).status, 401);
}

TEST_F(ServingTest, RequestsInFlightTogetherAreAllAnswered)
{
    // All 24 requests, twelve commits and twelve reads, are handed over before the first answer is
    // waited for.
    std::vector<QCoro::Task<HttpResponse>> inFlight;
    for (int i = 0; i < 12; ++i) {
        const std::string path = "members/m" + std::to_string(i);
        inFlight.push_back(serving_->handle(requestOf(
            "POST", docs() + ":commit", toBytes({{"writes", Json::array({update(path, Map{{"userId", owner_.uid}})})}}),
            owner_.idToken)));
        // This read may overtake the commit that creates members/m0, which is why the check below
        // accepts a 404 as well as a 200.
        inFlight.push_back(serving_->handle(requestOf("GET", docs() + "/members/m0", {}, owner_.idToken)));
    }
    int written = 0;
    for (auto& task : inFlight) {
        const HttpResponse answer = merovin::test::runTask(std::move(task));
        EXPECT_TRUE(answer.status == 200 || answer.status == 404) << answer.body.toStdString();
        // Reads can answer 200 too, so a commit is recognised by its writeResults. The total of 12
        // then proves that none of the accepted 404s came from a commit.
        written += answer.status == 200 && json(answer).contains("writeResults") ? 1 : 0;
    }
    EXPECT_EQ(written, 12);
    const Json own = {
        {"fieldFilter",
         {{"field", {{"fieldPath", "userId"}}}, {"op", "EQUAL"}, {"value", {{"stringValue", owner_.uid}}}}}};
    const HttpResponse listed = serve("POST", docs() + ":runQuery",
                                      {{"structuredQuery", queryOf("members", {{"where", own}})}}, owner_.idToken);
    // Every commit wrote a path of its own, so twelve rows mean that no write was lost among the
    // overlapping requests.
    EXPECT_EQ(json(listed).size(), 12u);
}

} // namespace
} // namespace merovin::sandbox::test
