/*
 * Opens the feed of one location's cameras and serves its URLs, stills, recorded spans and played
 * streams. open() first gets an access token and builds one gateway client with it; the feed's
 * other methods all work through that client. A feed keeps the token it was opened with, so a
 * forced fetch means opening a new feed.
 */
#include "app/providers/cameras/camera_feed.h"

#include "app/services/cameras/camera_gateway_client.h"
#include "app/services/cameras/camera_tls.h"
#include "app/services/cameras/camera_token_service.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/media/media_feed.h"
#include "platform/media/video_player.h"

namespace merovin {

namespace {

// A free coroutine with its own reference to the client, so a stream can go on after the
// CameraFeed that started it is destroyed. The player is a plain pointer and has to outlive the
// TLS step.
QCoro::Task<HttpResponse> playOn(std::shared_ptr<CameraGatewayClient> client, VideoPlayer* player, QUrl url,
                                 std::shared_ptr<MediaFeed> media)
{
    // Comes before open(): if it throws, the player is never opened and no request is sent.
    co_await CameraTls::secure(player);
    player->open(media, url.toString());
    // The handler holds the media itself, so chunks have somewhere to go for as long as the stream
    // keeps the handler.
    HttpClient::ChunkHandler into = [media](const QByteArray& chunk) { media->push(chunk); };
    HttpResponse answer = co_await CameraGatewayClient::stream(client, url, into);
    co_return answer;
}

} // namespace

CameraFeed::CameraFeed(std::shared_ptr<CameraGatewayClient> client, Clock* clock)
    : client_(std::move(client)), clock_(clock != nullptr ? *clock : Clock::instance())
{
}

QCoro::Task<std::shared_ptr<CameraFeed>> CameraFeed::open(CameraConfig cameras, CameraSession session, bool force)
{
    if (!session.tokens || session.http == nullptr) {
        co_return std::shared_ptr<CameraFeed>();
    }
    std::optional<CameraAccessToken> token;
    try {
        QCoro::Task<std::optional<CameraAccessToken>> fetching = session.tokens->fetch(force);
        // A throwing fetch leaves the token empty and so ends like a refused pair: the caller gets
        // a null feed, not an exception.
        token = co_await std::move(fetching);
    } catch (const std::exception&) {
    }
    if (!token) {
        co_return std::shared_ptr<CameraFeed>();
    }
    Clock& clock = session.clock != nullptr ? *session.clock : Clock::instance();
    auto client = std::make_shared<CameraGatewayClient>(CameraGateway(std::move(cameras), *token), session.tokens,
                                                        *session.http, clock);
    // The feed stores the clock as a reference, so a clock given by the session must outlive it.
    auto feed = std::make_shared<CameraFeed>(std::move(client), &clock);
    co_return feed;
}

bool CameraFeed::isReady() const
{
    return client_ && client_->gateway().isReady();
}

QUrl CameraFeed::videoUrl(const CameraStream& stream, bool hd, std::optional<qint64> fromMs) const
{
    const CameraGateway& urls = client_->gateway();
    // A start time wins over `hd`. The optional is tested, not its value, so a `fromMs` of 0 still
    // asks for playback.
    if (fromMs) {
        return urls.playback(stream, *fromMs);
    }
    return hd ? urls.hdFor(stream) : urls.liveFor(stream);
}

QCoro::Task<std::optional<QByteArray>> CameraFeed::snapshot(QString id) const
{
    return CameraGatewayClient::fetchSnapshot(client_, std::move(id));
}

QCoro::Task<std::optional<std::vector<RecordedSpan>>> CameraFeed::recordings(CameraStream stream, qint64 fromMs,
                                                                             qint64 toMs) const
{
    return CameraGatewayClient::fetchRecordings(client_, std::move(stream), fromMs, toMs);
}

QCoro::Task<HttpResponse> CameraFeed::play(VideoPlayer* player, QUrl url, std::shared_ptr<MediaFeed> media) const
{
    return playOn(client_, player, std::move(url), std::move(media));
}

} // namespace merovin
