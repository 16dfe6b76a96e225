#pragma once

#include "app/models/camera_config.h"
#include "app/models/recorded_span.h"
#include "app/providers/cameras/camera_session.h"
#include "platform/http/http_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class CameraGatewayClient;
class Clock;
class MediaFeed;
class VideoPlayer;

// One location's camera gateway as its views reach it, shared by them: the video URLs, stills, recorded spans
// and the played stream, every request with the location's access pair. UI thread.
class CameraFeed {
public:
    // `clock`: the clock the views of the feed run on (null: the program's).
    explicit CameraFeed(std::shared_ptr<CameraGatewayClient> client, Clock* clock = nullptr);

    // The feed of `cameras` with the session's access pair (fetched again when `force`); none without a token
    // service, for a refused pair or a failed fetch.
    static QCoro::Task<std::shared_ptr<CameraFeed>> open(CameraConfig cameras, CameraSession session, bool force);

    Clock& clock() const { return clock_; }
    // Whether the gateway is an allowed origin.
    bool isReady() const;
    // The stream's live URL (HD or SD), or its playback from `fromMs`; throws CameraGatewayError for a
    // gateway that is not allowed.
    QUrl videoUrl(const CameraStream& stream, bool hd, std::optional<qint64> fromMs) const;
    // One still; none on any failure.
    QCoro::Task<std::optional<QByteArray>> snapshot(QString id) const;
    // The recorded spans of a window; none on any failure.
    QCoro::Task<std::optional<std::vector<RecordedSpan>>> recordings(CameraStream stream, qint64 fromMs,
                                                                     qint64 toMs) const;
    // Checks the player's TLS, opens it on `media` and feeds it the body of `url`; throws when the player's TLS
    // cannot be set or the request fails.
    QCoro::Task<HttpResponse> play(VideoPlayer* player, QUrl url, std::shared_ptr<MediaFeed> media) const;

private:
    std::shared_ptr<CameraGatewayClient> client_;
    Clock& clock_;
};

} // namespace merovin
