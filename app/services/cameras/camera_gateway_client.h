#pragma once

#include "app/models/recorded_span.h"
#include "app/services/cameras/camera_gateway.h"
#include "platform/http/http_client.h"

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class CameraTokenService;
class Clock;

// The requests to one location's camera gateway: its headers only, no redirect followed, the CA file's roots
// alone trusted. A 401 or 403 refreshes the access pair once (forced) and retries. Shared by the views of
// one location; UI thread.
class CameraGatewayClient {
public:
    using Roots = std::function<QList<QSslCertificate>()>;

    CameraGatewayClient(CameraGateway gateway, std::shared_ptr<CameraTokenService> tokens, HttpClient& http,
                        Clock& clock);
    CameraGatewayClient(CameraGateway gateway, std::shared_ptr<CameraTokenService> tokens, HttpClient& http);

    // The gateway with the current access pair.
    const CameraGateway& gateway() const { return gateway_; }
    // The roots gateway calls trust (the CA file's unless replaced).
    void setRoots(Roots roots) { roots_ = std::move(roots); }

    static QCoro::Task<HttpResponse> get(std::shared_ptr<CameraGatewayClient> self, QUrl url, qint64 timeoutMs,
                                         qint64 maxBytes = kAnswerLimitBytes);
    // A 2xx body handed over piece by piece; a refused pair is refreshed before any byte arrives.
    static QCoro::Task<HttpResponse> stream(std::shared_ptr<CameraGatewayClient> self, QUrl url,
                                            HttpClient::ChunkHandler onChunk);
    // The recorded spans of a window; none on any failure (at most 15 s in all).
    static QCoro::Task<std::optional<std::vector<RecordedSpan>>>
    fetchRecordings(std::shared_ptr<CameraGatewayClient> self, CameraStream stream, qint64 fromMs, qint64 toMs);
    // One still at width 640; none for another status, an empty body, 8 s passing or any error.
    static QCoro::Task<std::optional<QByteArray>> fetchSnapshot(std::shared_ptr<CameraGatewayClient> self, QString id);

    static constexpr qint64 kRecordingsTimeoutMs = 15000;
    static constexpr qint64 kSnapshotTimeoutMs = 8000;
    // Every other answer of the gateway is a small JSON document.
    static constexpr qint64 kAnswerLimitBytes = 4LL * 1024 * 1024;
    // A snapshot is one still picture; a larger answer is refused.
    static constexpr qint64 kSnapshotLimitBytes = 10LL * 1024 * 1024;

private:
    HttpCall callFor(const QUrl& url) const;
    static QCoro::Task<bool> refreshToken(std::shared_ptr<CameraGatewayClient> self);

    CameraGateway gateway_;
    std::shared_ptr<CameraTokenService> tokens_;
    HttpClient& http_;
    Clock& clock_;
    Roots roots_;
};

} // namespace merovin
