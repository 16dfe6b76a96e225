/*
 * Sends one camera gateway's HTTP requests and recovers once from a refused access pair. The
 * recordings and snapshot fetches take their URL from the gateway, go through get under an overall
 * time limit, and turn exceptions and unusable answers into an empty optional, while get and
 * stream let exceptions through. A refused pair leads to a forced token fetch whose result
 * replaces the gateway held here, so later calls through the same client carry the new pair. The
 * coroutines are static and take the client by shared_ptr, which keeps it alive across their
 * suspensions.
 */
#include "app/services/cameras/camera_gateway_client.h"

#include "app/log/log_categories.h"
#include "app/services/cameras/camera_tls.h"
#include "app/services/cameras/camera_token_service.h"
#include "app/services/cameras/recordings_answer.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"

namespace merovin {

namespace {

// Only these two statuses lead to a refresh; a 404 or 500 goes back to the caller after a single
// request.
bool refusesPair(int status)
{
    return status == 401 || status == 403;
}

} // namespace

CameraGatewayClient::CameraGatewayClient(CameraGateway gateway, std::shared_ptr<CameraTokenService> tokens,
                                         HttpClient& http, Clock& clock)
    : gateway_(std::move(gateway)), tokens_(std::move(tokens)), http_(http), clock_(clock), roots_(&CameraTls::roots)
{
}

CameraGatewayClient::CameraGatewayClient(CameraGateway gateway, std::shared_ptr<CameraTokenService> tokens,
                                         HttpClient& http)
    : CameraGatewayClient(std::move(gateway), std::move(tokens), http, Clock::instance())
{
}

// Reads the headers from gateway_ at the moment of the call, so a call built after refreshToken
// carries the new pair. An exception from roots_ leaves before anything is sent.
HttpCall CameraGatewayClient::callFor(const QUrl& url) const
{
    HttpCall call;
    call.url = url;
    call.headers = gateway_.headersFor(url);
    // headersFor matched the headers to this URL alone, so they must not travel on to a redirect
    // target it never saw.
    call.followRedirects = false;
    call.trustedRoots = roots_();
    return call;
}

// False tells the caller to keep its first answer: there is no token service, or the fetch gave no
// pair. An exception from the fetch passes through.
QCoro::Task<bool> CameraGatewayClient::refreshToken(std::shared_ptr<CameraGatewayClient> self)
{
    if (!self->tokens_) {
        co_return false;
    }
    std::optional<CameraAccessToken> token = co_await self->tokens_->fetch(true);
    if (!token) {
        co_return false;
    }
    qCDebug(lcDoors) << "camera gateway refused the access pair: refreshed it once";
    self->gateway_ = self->gateway_.withToken(*token);
    co_return true;
}

// Sends at most twice, and the second answer is final even when it is another 401. The timeout
// applies to each send, so the whole can outlast timeoutMs.
QCoro::Task<HttpResponse> CameraGatewayClient::get(std::shared_ptr<CameraGatewayClient> self, QUrl url,
                                                   qint64 timeoutMs, qint64 maxBytes)
{
    HttpCall call = self->callFor(url);
    call.timeoutMs = timeoutMs;
    call.maxBodyBytes = maxBytes;
    HttpResponse response = co_await self->http_.send(call);
    if (!refusesPair(response.status)) {
        co_return response;
    }
    const bool refreshed = co_await refreshToken(self);
    if (!refreshed) {
        co_return response;
    }
    // The first call still holds the refused headers, so the retry is built anew.
    HttpCall retry = self->callFor(url);
    retry.timeoutMs = timeoutMs;
    retry.maxBodyBytes = maxBytes;
    HttpResponse second = co_await self->http_.send(retry);
    co_return second;
}

QCoro::Task<HttpResponse> CameraGatewayClient::stream(std::shared_ptr<CameraGatewayClient> self, QUrl url,
                                                      HttpClient::ChunkHandler onChunk)
{
    HttpResponse response = co_await self->http_.stream(self->callFor(url), onChunk);
    if (!refusesPair(response.status)) {
        co_return response;
    }
    const bool refreshed = co_await refreshToken(self);
    if (!refreshed) {
        co_return response;
    }
    HttpResponse second = co_await self->http_.stream(self->callFor(url), onChunk);
    co_return second;
}

QCoro::Task<std::optional<std::vector<RecordedSpan>>>
CameraGatewayClient::fetchRecordings(std::shared_ptr<CameraGatewayClient> self, CameraStream stream, qint64 fromMs,
                                     qint64 toMs)
{
    try {
        const QUrl url = self->gateway_.recordings(stream, fromMs, toMs);
        // The outer limit spans both sends and the token refresh: if a 401 arrives after 10 s, the
        // rest has 5 s left, not another 15.
        HttpResponse response =
            co_await withTimeout(get(self, url, kRecordingsTimeoutMs), kRecordingsTimeoutMs, self->clock_);
        if (response.status != 200) {
            co_return std::nullopt;
        }
        // A window without recordings gives an empty vector, which differs from the empty optional
        // of a failure.
        co_return recordedSpansOf(response.body);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QByteArray>> CameraGatewayClient::fetchSnapshot(std::shared_ptr<CameraGatewayClient> self,
                                                                          QString id)
{
    try {
        const QUrl url = self->gateway_.snapshot(id);
        // The byte limit is passed explicitly because get's default of 4 MiB is meant for JSON
        // answers.
        HttpResponse response = co_await withTimeout(get(self, url, kSnapshotTimeoutMs, kSnapshotLimitBytes),
                                                     kSnapshotTimeoutMs, self->clock_);
        if (response.status != 200 || response.body.isEmpty()) {
            co_return std::nullopt;
        }
        co_return response.body;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace merovin
