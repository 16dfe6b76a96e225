/*
 * Drives a CameraFeedHolder through reloads and a retry, checking whether a feed results and how
 * many token requests that took. The fixture swaps in HttpClient's test transport, which counts
 * the requests, and hands the holder its session through a callback. State is read only after
 * drainEvents() has let the started work finish.
 */
#include "app/providers/cameras/camera_feed_holder.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cameras/camera_token_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

CameraConfig lobbyCameras()
{
    // One stream is enough for a feed; the "no streams" case below keeps the same address but
    // passes an empty list.
    return CameraConfig{QStringLiteral("https://cams-lobby.gateway.merovin.app"),
                        {{QStringLiteral("door"), QStringLiteral("Door"), std::nullopt, true}}};
}

// A holder of one location's feed against a recorded token endpoint that answers or refuses.
class CameraFeedHolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HttpClient::setTransportForTesting([this](HttpCall call) -> QCoro::Task<HttpResponse> {
            if (call.url.path().endsWith(QStringLiteral("/cameras/token"))) {
                ++tokenRequests_;
                co_return refused_ ? HttpResponse::text(403, "no")
                                   : HttpResponse::json(200, {{"clientId", "id"}, {"clientSecret", "secret"}});
            }
            // Any path other than the token endpoint gets an empty 404, which leaves
            // tokenRequests_ untouched.
            co_return HttpResponse::empty(404);
        });
        session_.tokens = std::make_shared<CameraTokenService>(AuthedHttp::owner(QStringLiteral("key")));
        session_.http = &http_;
        session_.clock = &clock_;
    }
    // The transport captured the fixture's this pointer, so it must be cleared before the fixture
    // goes.
    void TearDown() override { HttpClient::setTransportForTesting({}); }

    CameraSessionSource source()
    {
        // Returns a copy of session_ as it stands at each call, so a test can alter the session
        // after the callback is built.
        return [this] { return session_; };
    }
    static bool hasFeed(const CameraFeedHolder& holder)
    {
        // The checks run from the outside in, and each guards the next dereference: a settled
        // holder, a stored value, a non-null feed, then the feed's own readiness.
        return holder.isReady() && holder.value() && *holder.value() && (*holder.value())->isReady();
    }

    FakeClock clock_{1'700'000'000'000};
    HttpClient http_;
    CameraSession session_;
    int tokenRequests_ = 0;
    bool refused_ = false;
};

TEST_F(CameraFeedHolderTest, AReloadKeepsTheSessionsPairAndARetryFetchesAFreshOne)
{
    FinalHolder<CameraFeedHolder> holder(lobbyCameras(), source());
    holder.reload();
    test::drainEvents();
    ASSERT_TRUE(hasFeed(holder));
    EXPECT_EQ(tokenRequests_, 1);

    holder.reload();
    test::drainEvents();
    EXPECT_TRUE(hasFeed(holder));
    EXPECT_EQ(tokenRequests_, 1) << "a reload asked for the pair again";

    holder.retry();
    test::drainEvents();
    EXPECT_TRUE(hasFeed(holder));
    EXPECT_EQ(tokenRequests_, 2);
}

TEST_F(CameraFeedHolderTest, NoCamerasARefusedPairOrNoSessionLeaveItReadyWithoutAFeed)
{
    struct Case {
        const char* name;
        std::optional<CameraConfig> cameras;
        bool refused;
        bool signedIn;
        int requests;
    };
    const Case cases[] = {
        {"no cameras", std::nullopt, false, true, 0},
        {"no streams", CameraConfig{QStringLiteral("https://cams-lobby.gateway.merovin.app"), {}}, false, true, 0},
        {"refused pair", lobbyCameras(), true, true, 1},
        {"signed out", lobbyCameras(), false, false, 0},
    };
    for (const Case& c : cases) {
        tokenRequests_ = 0;
        refused_ = c.refused;
        if (!c.signedIn) {
            // Nothing restores the tokens afterwards, so the signed-out case has to stay last in
            // the table.
            session_.tokens.reset();
        }
        FinalHolder<CameraFeedHolder> holder(c.cameras, source());
        holder.reload();
        test::drainEvents();
        ASSERT_TRUE(holder.isReady()) << c.name;
        // Having no feed is a successful result: the optional is filled, and what it holds is a
        // null pointer.
        ASSERT_TRUE(holder.value().has_value()) << c.name;
        EXPECT_EQ(*holder.value(), nullptr) << c.name;
        EXPECT_EQ(tokenRequests_, c.requests) << c.name;
    }
}

} // namespace
} // namespace merovin
