/*
 * Starts a sandbox for each test, sends it plain HTTP requests and checks both its answers and its
 * life cycle. SetUp seeds the sandbox and builds the client from its base URL, and post and signIn
 * work through that client. The token from signIn authorizes the document read as a bearer header
 * and the search through a header of its own. Both tests skip an external sandbox, as they go on
 * to stop or restart the process.
 */
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "tests/support/sandbox_process.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace merovin {
namespace {

class SandboxProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::SandboxProcessOptions options;
        options.seedFile = QStringLiteral("tools/sandbox/seed/demo_business.json");
        // A failed start ends SetUp here with client_ still null; gtest then leaves out the test
        // body, so post never meets the null pointer.
        ASSERT_TRUE(sandbox_.start(options)) << sandbox_.errorString().toStdString();
        client_ = std::make_unique<HttpClient>(QUrl(sandbox_.baseUrl()));
    }

    HttpResponse post(const QStringList& segments, const Json& body, HttpHeaders headers = {},
                      std::optional<QueryItems> query = std::nullopt)
    {
        // A query from the caller replaces the key item instead of adding to it. A bare {} as
        // argument makes an empty optional, so that request still carries the key.
        const QueryItems items = query.value_or(QueryItems{{QStringLiteral("key"), sandbox_.apiKey()}});
        return QCoro::waitFor(client_->postJson(client_->url(segments, items), body, headers));
    }

    std::string signIn(const char* email, const char* password)
    {
        const HttpResponse response = post({QStringLiteral("identitytoolkit.googleapis.com"), QStringLiteral("v1"),
                                            QStringLiteral("accounts:signInWithPassword")},
                                           {{"email", email}, {"password", password}, {"returnSecureToken", true}});
        // ASSERT_ macros need a void function, so a bad status is only recorded here. A body
        // without JSON or without idToken then gives an empty string, which callers check for.
        EXPECT_EQ(response.status, 200) << response.body.toStdString();
        return response.jsonBody().value_or(Json::object()).value("idToken", "");
    }

    test::SandboxProcess sandbox_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(SandboxProcessTest, ServesTheSeededBusinessOverHttpAndStopsCleanlyOnSigterm)
{
    if (sandbox_.isExternal())
        GTEST_SKIP() << "runs against the sandbox process only";
    EXPECT_TRUE(sandbox_.baseUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_FALSE(sandbox_.adminKey().isEmpty());
    const std::string token = signIn("owner@demo.merovin.test", "demo-owner-pass");
    ASSERT_FALSE(token.empty());
    const HttpHeaders bearer{{"Authorization", "Bearer " + QByteArray::fromStdString(token)}};

    const QStringList documents{
        QStringLiteral("v1"),        QStringLiteral("projects"),  QStringLiteral("merovin-sandbox"),
        QStringLiteral("databases"), QStringLiteral("(default)"), QStringLiteral("documents")};
    const HttpResponse member = QCoro::waitFor(client_->get(
        client_->url(documents + QStringList{QStringLiteral("members"), QStringLiteral("demo-member-ana")}), bearer));
    ASSERT_EQ(member.status, 200) << member.body.toStdString();
    EXPECT_EQ((*member.jsonBody())["fields"]["name"]["stringValue"], "Ana Horvat");

    const HttpResponse hits =
        post({QStringLiteral("1"), QStringLiteral("indexes"), QStringLiteral("members"), QStringLiteral("query")},
             {{"query", "kova"}}, {{"X-Merovin-Id-Token", QByteArray::fromStdString(token)}}, {});
    ASSERT_EQ(hits.status, 200) << hits.body.toStdString();
    bool ivanFound = false;
    // The named copy keeps the parsed body alive while the loop walks its hits; a temporary in the
    // loop header could be gone before the first pass.
    const auto found = hits.jsonBody();
    for (const auto& hit : (*found)["hits"]) {
        ivanFound = ivanFound || hit["objectID"] == "demo-member-ivan";
    }
    EXPECT_TRUE(ivanFound) << hits.body.toStdString();

    // Started right before stop(), so the limit leaves out the requests above: 2999 ms passes,
    // 3000 fails.
    QElapsedTimer timer;
    timer.start();
    sandbox_.stop();
    EXPECT_EQ(sandbox_.lastExitCode(), 0) << sandbox_.standardError().toStdString();
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST_F(SandboxProcessTest, ARestartKeepsTheDataAndThePort)
{
    if (sandbox_.isExternal())
        GTEST_SKIP() << "runs against the sandbox process only";
    const QString before = sandbox_.baseUrl();
    // The account is made at run time, so the sign-in after the restart tests that written data
    // was kept.
    const HttpResponse created = post(
        {QStringLiteral("identitytoolkit.googleapis.com"), QStringLiteral("v1"), QStringLiteral("accounts:signUp")},
        {{"email", "new@example.test"}, {"password", "new-pass-1"}});
    ASSERT_EQ(created.status, 200);
    ASSERT_TRUE(sandbox_.restart()) << sandbox_.errorString().toStdString();
    // client_ still holds the URL from SetUp, so the sign-in below reaches the restarted process
    // only at the same address.
    EXPECT_EQ(sandbox_.baseUrl(), before);
    EXPECT_FALSE(signIn("new@example.test", "new-pass-1").empty());
}

} // namespace
} // namespace merovin
