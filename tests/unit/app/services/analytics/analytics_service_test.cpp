/*
 * Runs the analytics service against a loopback server and checks the query it sends, the reuse of
 * cached reports and the way bad answers become exceptions. The fixture points the process-wide
 * back end address at its own server and restores it afterwards. A test sets the prepared answer
 * first, then runs a fetch, then reads the recorded requests or the returned report. The same
 * answer serves every request until a test replaces it.
 */
#include "app/config/auth_endpoints.h"
#include "app/models/analytics/analytics_json.h"
#include "app/services/analytics/analytics_exception.h"
#include "app/services/analytics/analytics_service.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::runTask;

// The app API on a loopback listener: records each request and answers the next prepared response.
class AnalyticsServiceTest : public ::testing::Test {
protected:
    // The server listens first because its base URL is read right after. Only backendUrl is
    // replaced and the other endpoints keep their current values. The override is static and would
    // outlast the fixture, which is why TearDown resets it.
    void SetUp() override
    {
        ASSERT_TRUE(server_.listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_.baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    // Runs a loyalty fetch that is expected to be refused and hands back the exception. If nothing
    // is thrown, the failure is recorded and an empty exception with status 0 is returned, so the
    // caller's comparisons still run. Other exception types pass through to the test.
    AnalyticsException loyaltyFailure(HttpResponse answer)
    {
        answer_ = std::move(answer);
        try {
            runTask(service().fetchLoyalty(LoyaltyRange::d30, QStringLiteral("t-1"), std::nullopt));
        } catch (const AnalyticsException& error) {
            return error;
        }
        ADD_FAILURE() << "no AnalyticsException";
        return AnalyticsException({}, {}, 0);
    }

    // Each call builds a new service without a cache, so a fetch cannot be answered from an
    // earlier one. The HTTP client is shared between them.
    AnalyticsService service() const { return AnalyticsService(AuthedHttp::owner(QStringLiteral("key-1"), http_)); }

    QList<HttpRequest> requests_;
    HttpResponse answer_ = HttpResponse::json(200, Json::object());
    std::shared_ptr<HttpClient> http_ = std::make_shared<HttpClient>();
    // Kept as the last member: the handler uses requests_ and answer_, so they must be built
    // before the server and destroyed after it.
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        requests_.append(request);
        HttpResponse answer = answer_; // co_return moves from what it is given
        co_return answer;
    }};
};

TEST_F(AnalyticsServiceTest, RequestsCarryTheirParametersInOrderAndLeaveOutUtc)
{
    struct Case {
        std::optional<QString> zone;
        QByteArray query;
    };
    // The space in "t 1" becomes %20 and the slash of the zone %2F. UTC, an empty zone and no zone
    // all give the same query without tz.
    const std::vector<Case> cases = {
        {QStringLiteral("Europe/Ljubljana"), "templateId=t%201&range=7d&tz=Europe%2FLjubljana"},
        {QStringLiteral("UTC"), "templateId=t%201&range=7d"},
        {QString(), "templateId=t%201&range=7d"},
        {std::nullopt, "templateId=t%201&range=7d"},
    };
    for (const Case& c : cases) {
        runTask(service().fetchLoyalty(LoyaltyRange::d7, QStringLiteral("t 1"), c.zone));
        // Fatal on purpose, since last() on an empty list is undefined.
        ASSERT_FALSE(requests_.isEmpty());
        EXPECT_EQ(requests_.last().rawPath, "/api/analytics/loyalty");
        EXPECT_EQ(requests_.last().rawQuery, c.query) << c.zone.value_or(QStringLiteral("none")).toStdString();
        EXPECT_EQ(requests_.last().header("X-API-Key"), "key-1");
    }
    // Several ids travel in one templateIds parameter, joined by a comma that is encoded as %2C,
    // whereas the loyalty call uses templateId.
    runTask(service().fetchTemplate(LoyaltyRange::d90, {QStringLiteral("a"), QStringLiteral("b")},
                                    QStringLiteral("America/New_York")));
    EXPECT_EQ(requests_.last().rawPath, "/api/analytics/template");
    EXPECT_EQ(requests_.last().rawQuery, "templateIds=a%2Cb&range=90d&tz=America%2FNew_York");
}

// Builds the smallest report the cache test needs, {"kpis":{"members":{"value":5}}} for 5, so a
// single number tells which answer a report came from.
HttpResponse membersAnswer(int members)
{
    return HttpResponse::json(200, {{"kpis", {{"members", {{"value", members}}}}}});
}

TEST_F(AnalyticsServiceTest, AReportAskedForAgainComesFromTheRunsCacheAndIsRefreshedInTheBackground)
{
    AnalyticsReportCache cache;
    // Every call makes a new service, so a report that survives between calls can only come from
    // the shared cache. The name hides the fixture's service(), which has no cache.
    const auto service = [&](const char* key) {
        return AnalyticsService(AuthedHttp::owner(QString::fromLatin1(key), http_), &cache);
    };
    const auto members = [&](const char* key, LoyaltyRange range) {
        return runTask(service(key).fetchLoyalty(range, QStringLiteral("t-1"), std::nullopt)).kpis.members->value;
    };
    answer_ = membersAnswer(5);
    EXPECT_EQ(members("key-1", LoyaltyRange::d30), 5);
    ASSERT_EQ(requests_.size(), 1);
    answer_ = membersAnswer(6);
    // The server would already answer 6, so getting 5 shows that the kept report was returned
    // without waiting for the request.
    EXPECT_EQ(members("key-1", LoyaltyRange::d30), 5); // at once, the kept one
    QElapsedTimer limit;
    limit.start();
    // The key has to match the fetch exactly: same account, same parameter order, and no tz
    // because none was passed. The entry can be dereferenced since the first fetch stored it.
    // Processing events lets the background refresh proceed, and the limit of 5000 ms turns a
    // refresh that never arrives into a failure instead of a hang.
    while (cache.loyalty(service("key-1").cacheKey(QStringLiteral("/analytics/loyalty?templateId=t-1&range=30d")))
                   ->kpis.members->value != 6 &&
           limit.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    // One request for the first fetch and one for the refresh; the second read itself added no
    // other.
    EXPECT_EQ(requests_.size(), 2);
    EXPECT_EQ(members("key-1", LoyaltyRange::d30), 6); // the refreshed one
    // Another range and another account ask the back end.
    answer_ = membersAnswer(7);
    // The cached read just above may start another refresh whose request arrives later, so the
    // count below is checked as "at least two more" and not as an exact number.
    const int before = int(requests_.size());
    EXPECT_EQ(members("key-1", LoyaltyRange::d7), 7);
    // This range is already cached for key-1 with 6, so 7 shows that reports are kept apart by
    // account.
    EXPECT_EQ(members("key-2", LoyaltyRange::d30), 7);
    EXPECT_GE(int(requests_.size()), before + 2);
    EXPECT_EQ(requests_.last().header("X-API-Key"), "key-2");
}

TEST_F(AnalyticsServiceTest, RefusedAnswersMapToTheirCodesAndDefaults)
{
    struct Case {
        HttpResponse answer;
        QString code;
        QString error;
        int status;
    };
    // Status 404 overrides whatever the body says: "other" and "x" are replaced by "disabled" and
    // a fixed text. For other statuses the body's code and error are used where present. Missing
    // ones become http_ plus the status and a general text, as for the HTML page with 502. The 302
    // must surface as a failure and not be followed.
    const std::vector<Case> cases = {
        {HttpResponse::json(404, Json{{"code", "other"}, {"error", "x"}}), QStringLiteral("disabled"),
         QStringLiteral("Analytics is not enabled for this deployment"), 404},
        {HttpResponse::json(500, Json{{"code", "boom"}}), QStringLiteral("boom"),
         QStringLiteral("Analytics request failed (500)"), 500},
        {HttpResponse::text(502, "<html>bad gateway</html>"), QStringLiteral("http_502"),
         QStringLiteral("Analytics request failed (502)"), 502},
        {HttpResponse::json(403, Json{{"code", "forbidden"}, {"error", "No access"}}), QStringLiteral("forbidden"),
         QStringLiteral("No access"), 403},
        {HttpResponse::empty(302), QStringLiteral("http_302"), QStringLiteral("Analytics request failed (302)"), 302},
    };
    for (const Case& c : cases) {
        const AnalyticsException failure = loyaltyFailure(c.answer);
        EXPECT_EQ(failure.code(), c.code);
        EXPECT_EQ(failure.error(), c.error);
        EXPECT_EQ(failure.status(), c.status);
    }
    EXPECT_EQ(AnalyticsException(QStringLiteral("boom"), QStringLiteral("Bad"), 500).text(),
              QStringLiteral("AnalyticsException(boom, 500): Bad"));
}

TEST_F(AnalyticsServiceTest, UnreadableBodiesFailAsFormatErrors)
{
    // With status 200, text that is not JSON and a top-level array are both format errors. A
    // refusal whose "code" is a number is one too, unlike the HTML refusal in the previous test,
    // which falls back to http_502.
    for (HttpResponse answer : {HttpResponse::text(200, "not json"), HttpResponse::json(200, Json::array()),
                                HttpResponse::json(500, Json{{"code", 5}})}) {
        answer_ = answer;
        EXPECT_THROW(runTask(service().fetchLoyalty(LoyaltyRange::d30, QStringLiteral("t"), std::nullopt)),
                     AnalyticsFormatError)
            << answer.status;
    }
    // The type check reaches nested members: range is an object as expected, but its key is a
    // number.
    answer_ = HttpResponse::json(200, Json{{"range", {{"key", 7}}}});
    EXPECT_THROW(runTask(service().fetchTemplate(LoyaltyRange::d7, {QStringLiteral("a")}, std::nullopt)),
                 AnalyticsFormatError);
    // The content type names neither JSON nor UTF-8, yet the body must still be read as JSON. The
    // range key "7d" maps back to d7, and the scope "location" sets locationScope.
    answer_ = HttpResponse::text(200, "{\"range\": {\"key\": \"7d\"}, \"scope\": \"location\"}",
                                 "text/plain; charset=latin1");
    const TemplateAnalytics report =
        runTask(service().fetchTemplate(LoyaltyRange::d7, {QStringLiteral("a")}, std::nullopt));
    EXPECT_EQ(report.range, LoyaltyRange::d7);
    EXPECT_TRUE(report.locationScope);
}

} // namespace
} // namespace merovin
