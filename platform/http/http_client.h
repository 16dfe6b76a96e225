#pragma once

#include "platform/http/http_error.h"
#include "platform/http/http_message.h"
#include "platform/http/multipart_form.h"
#include "platform/http/url_path.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class Clock;
class HttpConnectionPool;

// One HTTP call.
struct HttpCall {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // When not empty, the body is multipart/form-data made of these parts (and `body` is ignored).
    QList<MultipartPart> multipart;
    // The time limit of this call; the client's default when not set.
    std::optional<qint64> timeoutMs;
    // False: a redirect is answered as it came, not followed (calls that carry a credential).
    bool followRedirects = true;
    // How many redirects a followed call takes before it fails (HttpError, kind Network).
    int maxRedirects = 5;
    // The most body bytes the answer may have; beyond it the reply is aborted and the call throws HttpError
    // (kind TooLarge). The client's default when not set.
    std::optional<qint64> maxBodyBytes;
    // When set, the peer's certificate must chain to one of these roots; the system's roots are not consulted.
    std::optional<QList<QSslCertificate>> trustedRoots;
};

struct HttpClientOptions {
    // The time limit of a call that sets none.
    qint64 timeoutMs = 30000;
    Clock* clock = nullptr; // the process-wide clock when null
    // The body cap of a call that sets none: above any document list the store answers; what a caller knows
    // the size of (an image, a snapshot, a PDF) it caps tighter.
    qint64 maxBodyBytes = 128LL * 1024 * 1024;
};

// An HTTP/1.1 client over the toolkit's sockets, on the calling thread, keeping connections alive per origin. Every call gives the answer whatever its status (use
// requireSuccess to turn a status above 299 into HttpError); a network failure throws HttpError with
// status 0, a call over its time limit throws HttpTimeoutError and an answer whose body grows past the call's
// cap throws HttpError (kind TooLarge) with no more than the cap read. A URL with a "." or ".." path segment is
// refused (HttpError, kind InvalidRequest) because Qt would resolve it. Calls may outlive the client. A call
// belongs to the task scope current when it starts: when that scope is cancelled the request is aborted at once
// and the call throws TaskCancelled (at once too when the scope was cancelled before).
class HttpClient {
public:
    using Options = HttpClientOptions;

    explicit HttpClient(QUrl baseUrl = {}, Options options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const QUrl& baseUrl() const { return baseUrl_; }
    // The base URL's path followed by the segments, each percent-encoded, and the query.
    QUrl url(const QStringList& segments, const QueryItems& query = {}) const;
    static QUrl composeUrl(const QUrl& base, const QStringList& segments, const QueryItems& query = {});

    QCoro::Task<HttpResponse> send(HttpCall call);

    QCoro::Task<HttpResponse> get(QUrl url, HttpHeaders headers = {});
    QCoro::Task<HttpResponse> postJson(QUrl url, const Json& body, HttpHeaders headers = {});
    QCoro::Task<HttpResponse> putJson(QUrl url, const Json& body, HttpHeaders headers = {});
    QCoro::Task<HttpResponse> patchJson(QUrl url, const Json& body, HttpHeaders headers = {});
    // DELETE, with a JSON body when one is given.
    QCoro::Task<HttpResponse> deleteResource(QUrl url);
    QCoro::Task<HttpResponse> deleteResource(QUrl url, std::optional<Json> body, HttpHeaders headers = {});
    QCoro::Task<HttpResponse> postForm(QUrl url, const QueryItems& fields, HttpHeaders headers = {});
    QCoro::Task<HttpResponse> postMultipart(QUrl url, QList<MultipartPart> parts, HttpHeaders headers = {});

    using ChunkHandler = std::function<void(const QByteArray& chunk)>;
    // Hands a 2xx body to `onChunk` piece by piece as it arrives (the answer's body stays empty); an answer
    // with another status keeps its whole body in the answer instead. Here the time limit counts from the
    // last data received. An exception from `onChunk` aborts the call and passes through; a body cut after
    // the headers throws HttpError (kind Network) once the bytes received are handed on.
    QCoro::Task<HttpResponse> stream(HttpCall call, ChunkHandler onChunk);

    using EventHandler = std::function<void(const QString& data)>;
    // A server-sent event stream: `onEvent` gets each frame's data (see SseDecoder). Sends
    // `Accept: text/event-stream` unless the call sets Accept. A chunk that is not UTF-8 throws HttpError
    // (kind Decode) before any of its frames; a frame that grows past kMaxEventFrameChars without ending throws
    // HttpError (kind TooLarge).
    static constexpr qsizetype kMaxEventFrameChars = 8 * 1024 * 1024;
    QCoro::Task<HttpResponse> events(HttpCall call, EventHandler onEvent);

    // While set, every call of every client goes to `transport` instead of the network (tests record the
    // requests this way; a stream gets a 2xx answer's body as one chunk). Empty: the network again.
    using Transport = std::function<QCoro::Task<HttpResponse>(HttpCall call)>;
    static void setTransportForTesting(Transport transport);

private:
    QUrl baseUrl_;
    Options options_;
    std::shared_ptr<HttpConnectionPool> pool_;
};

// Builds a JSON call: the body serialised and `Content-Type: application/json` unless set.
HttpCall jsonCall(QByteArray method, QUrl url, const Json& body, HttpHeaders headers = {});

} // namespace merovin
