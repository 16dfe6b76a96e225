#include "app/config/auth_endpoints.h"
#include "app/services/integrations/meta_connection_service.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// The connection service against a loopback web app whose start answer each case sets.
class MetaConnectionServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.webAppUrl = server_.baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    MetaConnectionService service()
    {
        return MetaConnectionService(AuthedHttp::collaborator(std::nullopt, AuthedHttp::fixedToken("id-token")),
                                     [this](QUrl address, QString scheme) -> QCoro::Task<std::optional<QUrl>> {
                                         handedOff_.append(address);
                                         EXPECT_EQ(scheme, QStringLiteral("merovin"));
                                         std::optional<QUrl> callback = callback_;
                                         co_return callback;
                                     });
    }

    QString connectFailure(MetaConnectionService& meta, AiDraftSource source = AiDraftSource::facebook)
    {
        try {
            test::runTask(meta.connect(source));
        } catch (const MetaConnectionException& refused) {
            return QString::fromUtf8(refused.what());
        }
        return {};
    }

    HttpResponse answer_ = HttpResponse::json(200, Json::object());
    std::optional<QUrl> callback_;
    QList<HttpRequest> requests_;
    QList<QUrl> handedOff_;
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        requests_.append(request);
        HttpResponse copy = answer_;
        co_return copy;
    }};
};

TEST_F(MetaConnectionServiceTest, ConnectRefusesWhatItCannotHandOff)
{
    MetaConnectionService meta = service();
    EXPECT_EQ(connectFailure(meta, AiDraftSource::website), QStringLiteral("Websites do not need a connection."));
    EXPECT_TRUE(requests_.isEmpty());

    struct Case {
        const char* name;
        HttpResponse answer;
        QString failure;
    };
    const QList<Case> cases = {
        {"refused with text", HttpResponse::json(409, {{"error", "Not configured"}}), "Not configured"},
        {"refused without text", HttpResponse::text(500, "oops"), "Could not start the connection (500)."},
        {"no link", HttpResponse::json(200, Json::object()), "The server did not return a sign-in link."},
        {"plain http elsewhere", HttpResponse::json(200, {{"authorizationUrl", "http://meta.example/auth"}}),
         "The server did not return a sign-in link."},
        {"another scheme", HttpResponse::json(200, {{"authorizationUrl", "file:///etc/passwd"}}),
         "The server did not return a sign-in link."},
    };
    for (const Case& c : cases) {
        answer_ = c.answer;
        EXPECT_EQ(connectFailure(meta), c.failure) << c.name;
    }
    EXPECT_TRUE(handedOff_.isEmpty());
    EXPECT_EQ(requests_.last().body, R"({"provider":"facebook","client":"web"})");
    EXPECT_EQ(requests_.last().header("Authorization"), "Bearer id-token");
}

TEST_F(MetaConnectionServiceTest, ConnectReadsTheCallback)
{
    MetaConnectionService meta = service();
    answer_ = HttpResponse::json(200, {{"authorizationUrl", "https://meta.example/auth?state=1"}});
    EXPECT_EQ(connectFailure(meta), QString()); // the browser finishes on its own
    ASSERT_EQ(handedOff_.size(), 1);
    EXPECT_EQ(handedOff_[0], QUrl("https://meta.example/auth?state=1"));
    callback_ = QUrl("merovin://meta?ok=1");
    EXPECT_EQ(connectFailure(meta), QString());
    callback_ = QUrl("merovin://meta?ok=0&message=Denied%20by%20you");
    EXPECT_EQ(connectFailure(meta), QStringLiteral("Denied by you"));
    callback_ = QUrl("merovin://meta?ok=0&message=%20");
    EXPECT_EQ(connectFailure(meta), QStringLiteral("The connection did not complete. Please try again."));
}

TEST_F(MetaConnectionServiceTest, PagesAndTheirChoice)
{
    MetaConnectionService meta = service();
    answer_ = HttpResponse::json(200, {{"pages", Json::array({{{"id", "p1"}}, {{"name", "Roastery"}}, 7})}});
    const std::vector<MetaPage> pages = test::runTask(meta.pages());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].name, QStringLiteral("Untitled Page"));
    EXPECT_EQ(pages[1].id, QString());
    answer_ = HttpResponse::json(200, Json::object());
    EXPECT_TRUE(test::runTask(meta.pages()).empty());
    answer_ = HttpResponse::json(403, Json::object());
    EXPECT_THROW(test::runTask(meta.pages()), MetaConnectionException);

    answer_ = HttpResponse::text(500, "down");
    try {
        test::runTask(meta.selectPage("p1"));
        ADD_FAILURE() << "no refusal";
    } catch (const MetaConnectionException& refused) {
        EXPECT_STREQ(refused.what(), "Could not save your choice.");
    }
    EXPECT_EQ(requests_.last().body, R"({"pageId":"p1"})");
}

} // namespace
} // namespace merovin
