/*
 * Covers the way from a camera to its recordings: building URLs, giving access headers, writing
 * times, parsing the segments answer and choosing where playback starts. Times travel as
 * milliseconds since the epoch and become whole UTC seconds in a URL. Parsing and playback share
 * an optional list of spans: no list means the recordings are unknown, an empty list means there
 * are none, and playbackStartFor() treats the two differently. The one fetch goes to a transport
 * set by the test, so no gateway is contacted.
 */
#include "app/models/playback_start.h"
#include "app/services/cameras/camera_gateway.h"
#include "app/services/cameras/camera_gateway_client.h"
#include "app/services/cameras/camera_gateway_error.h"
#include "app/services/cameras/recordings_answer.h"
#include "app/services/cameras/rfc3339.h"
#include "tests/support/run_task.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

const QString kOrigin = QStringLiteral("https://cams-front.gateway.merovin.app");
const CameraAccessToken kToken{QStringLiteral("id.access"), QStringLiteral("s3cret")};

CameraGateway gatewayOf(QString gateway = kOrigin)
{
    return CameraGateway(CameraConfig{std::move(gateway), {}}, kToken);
}

// The text needs a Z or an offset, since Qt reads ISO text without one as local time.
qint64 at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

} // namespace

TEST(CameraGateway, BuildsEveryUrlWithTheStreamIdPercentEncoded)
{
    const CameraGateway gateway = gatewayOf();
    // Unescaped, the ampersand in this id would end src and start another parameter. The stream
    // also has no HD id, so hdFor() falls back to the plain one.
    const CameraStream odd{QStringLiteral("a&b c"), QStringLiteral("Odd"), std::nullopt, false};
    const CameraStream door{QStringLiteral("door"), QStringLiteral("Door"), QStringLiteral("door-hd"), true};
    const qint64 nine = at("2025-03-07T09:05:03.999Z");
    struct Case {
        QUrl url;
        const char* expected;
    };
    const Case cases[] = {
        {gateway.liveFor(odd), "/api/stream.mp4?src=a%26b%20c&mp4=flac"},
        {gateway.hdFor(odd), "/api/stream.mp4?src=a%26b%20c&mp4=flac"},
        {gateway.hdFor(door), "/api/stream.mp4?src=door-hd&mp4=flac"},
        {gateway.playback(odd, nine), "/playback.mp4?src=a%26b%20c&start=2025-03-07T09:05:03Z"},
        {gateway.snapshot(odd.id), "/api/frame.jpeg?src=a%26b%20c&width=640"},
        {gateway.recordings(door, nine, nine + 3600000),
         "/recordings?src=door&from=2025-03-07T09:05:03Z&to=2025-03-07T10:05:03Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.url.toString(QUrl::FullyEncoded), kOrigin + QString::fromLatin1(c.expected));
        // The id stays one query value: the '&' does not split it.
        EXPECT_EQ(QUrlQuery(c.url).queryItemValue(QStringLiteral("src"), QUrl::FullyDecoded).isEmpty(), false);
    }
    EXPECT_EQ(QUrlQuery(gateway.liveFor(odd)).queryItemValue(QStringLiteral("src"), QUrl::FullyDecoded),
              QStringLiteral("a&b c"));
}

TEST(CameraGateway, RefusesToBuildForAGatewayThatIsNotAnAllowedOrigin)
{
    const CameraGateway gateway = gatewayOf(QStringLiteral("https://cams-front.example.com"));
    EXPECT_FALSE(gateway.isReady());
    try {
        gateway.snapshot(QStringLiteral("door"));
        FAIL() << "built a URL";
    } catch (const CameraGatewayError& error) {
        EXPECT_STREQ(error.what(), "Not a Merovin camera gateway: https://cams-front.example.com");
    }
    // Asking for headers does not throw: a gateway that is not ready gives none, even for a URL on
    // its own host.
    EXPECT_TRUE(gateway.headersFor(QUrl(QStringLiteral("https://cams-front.example.com/api"))).entries().empty());
}

TEST(CameraGateway, GivesTheAccessHeadersOnlyBelowItsOwnOrigin)
{
    const CameraGateway gateway = gatewayOf();
    struct Case {
        const char* url;
        bool headers;
    };
    // Scheme and host must match in full and a path must follow. The bare origin without its slash
    // gets nothing, and neither does a host that merely begins with the gateway's name, such as
    // the one ending in example.com.
    const Case cases[] = {
        {"https://cams-front.gateway.merovin.app/api/frame.jpeg?src=a", true},
        {"https://cams-front.gateway.merovin.app/", true},
        {"https://cams-front.gateway.merovin.app", false},
        {"https://cams-other.gateway.merovin.app/api/frame.jpeg", false},
        {"https://cams-front.gateway.merovin.app.example.com/api", false},
        {"http://cams-front.gateway.merovin.app/api", false},
    };
    for (const Case& c : cases) {
        const HttpHeaders headers = gateway.headersFor(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(!headers.entries().empty(), c.headers) << c.url;
        if (c.headers) {
            EXPECT_EQ(headers.value("CF-Access-Client-Id"), "id.access");
            EXPECT_EQ(headers.value("CF-Access-Client-Secret"), "s3cret");
        }
    }
}

TEST(Rfc3339, WritesUtcAndDropsTheFraction)
{
    // 10:05:03.999 at one hour east of UTC becomes 09:05:03Z; the fraction is cut, not rounded up
    // to 04.
    const QDateTime local(QDate(2025, 3, 7), QTime(10, 5, 3, 999), QTimeZone(3600));
    EXPECT_EQ(rfc3339(local), QStringLiteral("2025-03-07T09:05:03Z"));
    // One millisecond before the epoch belongs to second -1, so the cut has to go downwards;
    // cutting towards zero would give 1970-01-01T00:00:00Z.
    EXPECT_EQ(rfc3339(qint64{-1}), QStringLiteral("1969-12-31T23:59:59Z"));
    EXPECT_EQ(rfc3339(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5), Qt::UTC)), QStringLiteral("0987-01-02T03:04:05Z"));
}

TEST(PlaybackStartFor, StartsInsideOrAtTheNextRecordedSpan)
{
    const std::vector<RecordedSpan> spans{{at("2025-03-07T10:00:00Z"), at("2025-03-07T10:05:00Z")},
                                          {at("2025-03-07T10:10:00Z"), at("2025-03-07T10:20:00Z")}};
    struct Case {
        const char* asked;
        std::optional<std::vector<RecordedSpan>> spans;
        std::optional<qint64> start;
    };
    // A span includes its start but not its end: 10:05 is past the first span and moves on to
    // 10:10, and 10:20 has nothing after it. With no list at all the asked time is used unchanged.
    const Case cases[] = {
        {"2025-03-07T10:02:00Z", spans, at("2025-03-07T10:02:00Z")},
        {"2025-03-07T10:07:00Z", spans, at("2025-03-07T10:10:00Z")},
        {"2025-03-07T09:00:00Z", spans, at("2025-03-07T10:00:00Z")},
        {"2025-03-07T10:05:00Z", spans, at("2025-03-07T10:10:00Z")},
        {"2025-03-07T10:20:00Z", spans, std::nullopt},
        {"2025-03-07T10:07:00Z", std::nullopt, at("2025-03-07T10:07:00Z")},
        {"2025-03-07T10:07:00Z", std::vector<RecordedSpan>{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(playbackStartFor(at(c.asked), c.spans), c.start) << c.asked;
    }
}

TEST(RecordedSpans, KeepTheReadableSegmentsOfAnObjectWithASegmentsList)
{
    // One segment survives out of three: "soon" is no time and 7 is no object. The end 10:20 at
    // +01:00 is 09:20 UTC, so the offset counts.
    const auto spans = recordedSpansOf(R"({"segments":[{"start":"2025-03-07T10:00:00Z","end":"soon"},
        {"start":"2025-03-07T10:10:00Z","end":"2025-03-07T10:20:00+01:00"}, 7]})");
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 1u);
    EXPECT_EQ(spans->front(), (RecordedSpan{at("2025-03-07T10:10:00Z"), at("2025-03-07T09:20:00Z")}));
    EXPECT_TRUE(recordedSpansOf(R"({"segments":[]})")->empty());
    // Each body lacks a segments array, which is an unreadable answer and not an empty one.
    for (const char* body : {R"({"segments":{"start":"x"}})", "[]", "not json", R"({"other":[]})"}) {
        EXPECT_FALSE(recordedSpansOf(body)) << body;
    }
}

TEST(FetchRecordings, GivesNoneForARefusalAndSendsNoRedirectFollowingCall)
{
    std::vector<HttpCall> calls;
    HttpClient::setTransportForTesting([&calls](HttpCall call) -> QCoro::Task<HttpResponse> {
        calls.push_back(call);
        co_return HttpResponse::text(401, "no");
    });
    HttpClient http;
    auto client = std::make_shared<CameraGatewayClient>(gatewayOf(), nullptr, http);
    client->setRoots([] { return QList<QSslCertificate>{}; });
    const CameraStream door{QStringLiteral("door"), QStringLiteral("Door"), std::nullopt, true};
    const auto spans = test::runTask(CameraGatewayClient::fetchRecordings(client, door, 0, 1000));
    // Put back before the assertions, since a failing ASSERT leaves the test at once and the
    // transport refers to the local calls.
    HttpClient::setTransportForTesting({});
    EXPECT_FALSE(spans);
    ASSERT_EQ(calls.size(), 1u);
    // Following a redirect could carry the access headers away from the gateway's origin.
    EXPECT_FALSE(calls[0].followRedirects);
    EXPECT_TRUE(calls[0].trustedRoots.has_value());
    EXPECT_EQ(calls[0].headers.value("CF-Access-Client-Id"), "id.access");
}
