#pragma once

#include "app/models/camera_config.h"
#include "app/services/cameras/camera_token_service.h"
#include "platform/http/http_headers.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace merovin {

// The URLs of one location's camera gateway and the access headers that go with them. Stream ids are
// percent-encoded. Building a URL for a configuration whose gateway is not an allowed origin throws
// CameraGatewayError.
class CameraGateway {
public:
    CameraGateway(CameraConfig config, CameraAccessToken token);

    const CameraConfig& config() const { return config_; }
    const CameraAccessToken& token() const { return token_; }
    // The same gateway with another access pair.
    CameraGateway withToken(CameraAccessToken token) const;

    const std::optional<QString>& origin() const { return origin_; }
    bool isReady() const { return origin_.has_value(); }

    QUrl liveFor(const CameraStream& stream) const;
    QUrl liveMp4(const QString& id) const;
    // The HD stream's live URL, or the stream's own when it has no HD id.
    QUrl hdFor(const CameraStream& stream) const;
    QUrl playback(const CameraStream& stream, qint64 timeMs) const;
    QUrl snapshot(const QString& id) const;
    QUrl recordings(const CameraStream& stream, qint64 fromMs, qint64 toMs) const;

    // The access headers for a URL that begins with the origin and "/"; no headers for any other.
    HttpHeaders headersFor(const QUrl& url) const;

private:
    QUrl build(const QString& pathAndQuery) const;

    CameraConfig config_;
    CameraAccessToken token_;
    std::optional<QString> origin_;
};

} // namespace merovin
