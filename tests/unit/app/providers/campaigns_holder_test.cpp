/*
 * Runs a CampaignsHolder against a real HTTP listener on the loopback interface and checks when it
 * asks for campaigns, what it keeps and how refusals surface. The fixture points the backend URL
 * at its server, and tests steer the outcome by changing key_ and refuse_. asked_ records the
 * template ID of each request in order, so it shows both repeated and absent loads.
 */
#include "app/config/auth_endpoints.h"
#include "app/providers/campaigns_holder.h"
#include "app/services/auth/authed_http.h"
#include "platform/errors/error.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

// The campaign resource on a loopback listener: one campaign named after the template asked for, or a
// refusal with the server's words.
class CampaignsHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to be listening before its base URL is read below. Only the backend URL
        // is replaced; the other endpoints keep their current values.
        ASSERT_TRUE(server_.listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_.baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    CampaignsHolder::Credentials credentials()
    {
        // Reads key_ at each call, so changing or clearing it in the middle of a test acts as an
        // account switch or a sign-out.
        return [this]() -> std::optional<AuthedHttp> {
            if (!key_) {
                return std::nullopt;
            }
            return AuthedHttp::owner(*key_, http_);
        };
    }
    static bool settled(const CampaignsHolder& holder)
    {
        // Runs the event loop while it waits, which lets the loopback server answer on the same
        // thread. The result is false if the load is still going after five seconds.
        return QTest::qWaitFor([&] { return !holder.isLoading(); }, 5000);
    }
    static QString firstId(const CampaignsHolder& holder)
    {
        // An absent value and an empty list both give an empty string, so neither can match an
        // expected ID.
        return holder.value() && !holder.value()->empty() ? holder.value()->front().id : QString();
    }

    std::optional<QString> key_ = QStringLiteral("key-1");
    bool refuse_ = false;
    QStringList asked_;
    std::shared_ptr<HttpClient> http_ = std::make_shared<HttpClient>();
    // Declared last and therefore destroyed first, while the members its handler uses still exist.
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        const QString templateId = request.queryValue(QStringLiteral("templateId")).value_or(QString());
        // Recorded before the refusal check, so a refused request counts as asked too.
        asked_.append(templateId);
        if (refuse_) {
            co_return HttpResponse::json(403, Json{{"error", "Campaigns are off for this plan"}});
        }
        co_return HttpResponse::json(200,
                                     Json{{"campaigns", Json::array({Json{{"id", "c-" + templateId.toStdString()}}})}});
    }};
};

TEST_F(CampaignsHolderTest, ATemplateOrSessionChangeLoadsAgainAndTheSameAgainAsksNothing)
{
    FinalHolder<CampaignsHolder> holder(credentials());
    EXPECT_TRUE(holder.follow(QStringLiteral("t-1")));
    ASSERT_TRUE(settled(holder));
    EXPECT_EQ(firstId(holder), QStringLiteral("c-t-1"));

    // The result of follow() tells whether the template or the session differs from the last call;
    // here neither does, and no second "t-1" appears in asked_.
    EXPECT_FALSE(holder.follow(QStringLiteral("t-1")));
    EXPECT_TRUE(holder.follow(QStringLiteral("t-2")));
    ASSERT_TRUE(settled(holder));
    EXPECT_EQ(firstId(holder), QStringLiteral("c-t-2"));

    key_ = QStringLiteral("key-2"); // another account's key
    EXPECT_TRUE(holder.follow(QStringLiteral("t-2")));
    EXPECT_FALSE(holder.value().has_value()); // the other account's list is forgotten at once
    ASSERT_TRUE(settled(holder));
    EXPECT_EQ(asked_, (QStringList{QStringLiteral("t-1"), QStringLiteral("t-2"), QStringLiteral("t-2")}));

    key_.reset(); // signed out: nothing to ask with
    // Still a change, so the result is true and the old list is dropped, although no request
    // follows.
    EXPECT_TRUE(holder.follow(QStringLiteral("t-2")));
    EXPECT_FALSE(holder.hasCredentials());
    EXPECT_FALSE(holder.value().has_value());
    // Gives a stray request time to reach the server before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(asked_.size(), 3);
}

TEST_F(CampaignsHolderTest, ARefusedLoadKeepsTheServersWordsUntilALoadLands)
{
    refuse_ = true;
    FinalHolder<CampaignsHolder> holder(credentials());
    holder.follow(QStringLiteral("t-1"));
    ASSERT_TRUE(settled(holder));
    ASSERT_EQ(holder.state(), OneShotHolder::State::failed);
    EXPECT_EQ(holder.failureDetail(), QStringLiteral("Campaigns are off for this plan"));

    refuse_ = false;
    holder.reload();
    // The old refusal is gone as soon as the reload starts, before any answer has arrived.
    EXPECT_FALSE(holder.failureDetail().has_value());
    ASSERT_TRUE(settled(holder));
    EXPECT_TRUE(holder.isReady());
    EXPECT_EQ(firstId(holder), QStringLiteral("c-t-1"));
}

TEST_F(CampaignsHolderTest, WritesWithoutASessionFailWithACode)
{
    key_.reset();
    FinalHolder<CampaignsHolder> holder(credentials());
    holder.follow(QStringLiteral("t-1"));
    try {
        test::runTask(holder.archive(QStringLiteral("c-1")));
        // Reached only if archive() returns normally, which would otherwise let the test pass
        // without checking the code.
        ADD_FAILURE() << "archived without a session";
    } catch (const Error& error) {
        EXPECT_EQ(error.failureCode().text(), "campaign_api/no-credentials");
    }
    // Neither the follow() nor the archive() call reached the server.
    EXPECT_TRUE(asked_.isEmpty());
}

} // namespace
} // namespace merovin
