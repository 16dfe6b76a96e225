/*
 * Builds the URLs of a camera gateway for live video, playback, snapshots and recordings, and
 * supplies the access headers for them. The URLs are made by build(), which needs the origin
 * worked out in the constructor.
 */
#include "app/services/cameras/camera_gateway.h"

#include "app/services/cameras/camera_gateway_error.h"
#include "app/services/cameras/rfc3339.h"

namespace merovin {

namespace {

QString encoded(const QString& id)
{
    // Keeps an id from breaking the query: "yard&1" becomes "yard%261".
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace

CameraGateway::CameraGateway(CameraConfig config, CameraAccessToken token)
    : config_(std::move(config)), token_(std::move(token)),
      origin_(cameraGatewayOrigin(firestore::Value(config_.gateway.toStdString())))
{
}

CameraGateway CameraGateway::withToken(CameraAccessToken token) const
{
    return CameraGateway(config_, std::move(token));
}

QUrl CameraGateway::build(const QString& pathAndQuery) const
{
    if (!origin_) {
        throw CameraGatewayError("not-a-gateway", QStringLiteral("Not a Merovin camera gateway: ") + config_.gateway);
    }
    // The path must start with "/" and be encoded already, as strict mode corrects nothing.
    return QUrl(*origin_ + pathAndQuery, QUrl::StrictMode);
}

QUrl CameraGateway::liveFor(const CameraStream& stream) const
{
    return liveMp4(stream.id);
}

QUrl CameraGateway::liveMp4(const QString& id) const
{
    return build(QStringLiteral("/api/stream.mp4?src=") + encoded(id) + QStringLiteral("&mp4=flac"));
}

QUrl CameraGateway::hdFor(const CameraStream& stream) const
{
    return liveMp4(stream.hdOrId());
}

QUrl CameraGateway::playback(const CameraStream& stream, qint64 timeMs) const
{
    return build(QStringLiteral("/playback.mp4?src=") + encoded(stream.id) + QStringLiteral("&start=") +
                 rfc3339(timeMs));
}

QUrl CameraGateway::snapshot(const QString& id) const
{
    return build(QStringLiteral("/api/frame.jpeg?src=") + encoded(id) + QStringLiteral("&width=640"));
}

QUrl CameraGateway::recordings(const CameraStream& stream, qint64 fromMs, qint64 toMs) const
{
    return build(QStringLiteral("/recordings?src=") + encoded(stream.id) + QStringLiteral("&from=") + rfc3339(fromMs) +
                 QStringLiteral("&to=") + rfc3339(toMs));
}

HttpHeaders CameraGateway::headersFor(const QUrl& url) const
{
    // The token goes only to this gateway. The added slash matters: without it, host cam.example
    // would also match cam.example.net.
    if (!origin_ || !url.toString(QUrl::FullyEncoded).startsWith(*origin_ + QLatin1Char('/'))) {
        return {};
    }
    return token_.headers();
}

} // namespace merovin
