#include "platform/http/http_client.h"

#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/http/sse_decoder.h"
#include "platform/json/json.h"

#include "platform/http/http_connection_pool.h"
#include "platform/http/http_response_parser.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUuid>
#include <algorithm>

namespace merovin {

namespace {

constexpr qint64 kReadAheadBytes = 256 * 1024;

struct CallState {
    qint64 received = 0; // body bytes handed to the chunk handler
    QByteArray body;     // body bytes kept when nothing is streamed
    bool timedOut = false;
    bool cancelled = false;
    TimerHandle timer;
    QPointer<QTcpSocket> socket; // the connection the call is on now
};

// Resumes once the socket has something to say (data, a state change, an error), or at once when it already
// has; when the call's scope is cancelled first, aborts the socket and resumes with the state marked.
struct SocketActivity {
    QTcpSocket* socket;
    std::shared_ptr<CallState> state;
    std::shared_ptr<detail::ScopedResumer> resumer;
    QList<QMetaObject::Connection> connections;

    bool await_ready() const
    {
        return socket->bytesAvailable() > 0 || socket->state() == QAbstractSocket::UnconnectedState || state->timedOut;
    }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        QPointer<QTcpSocket> guard(socket);
        resumer = detail::ScopedResumer::suspend(handle, [state = state, guard] {
            state->cancelled = true;
            if (guard) {
                guard->abort();
            }
        });
        if (!resumer->isWaiting()) {
            state->cancelled = true;
            return false;
        }
        const auto wake = [weak = std::weak_ptr(resumer)] {
            if (auto waiting = weak.lock()) {
                waiting->resume();
            }
        };
        connections = {
            QObject::connect(socket, &QIODevice::readyRead, socket, wake),
            QObject::connect(socket, &QAbstractSocket::stateChanged, socket, wake),
            QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, wake),
            QObject::connect(socket, &QIODevice::bytesWritten, socket, wake),
        };
        if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
            connections.append(QObject::connect(tls, &QSslSocket::encrypted, tls, wake));
        }
        return true;
    }
    void await_resume()
    {
        for (const QMetaObject::Connection& connection : connections) {
            QObject::disconnect(connection);
        }
    }
};

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

HttpClient::Transport& testTransport()
{
    static HttpClient::Transport transport;
    return transport;
}

HttpError tooLargeError(const QUrl& url, int status, qint64 cap, HttpHeaders headers = {})
{
    return HttpError(HttpError::Kind::tooLarge, url, status,
                     QStringLiteral("the answer is larger than %1 bytes").arg(cap), std::move(headers));
}

HttpError networkError(const QUrl& url, QString message, int status = 0, HttpHeaders headers = {})
{
    return HttpError(HttpError::Kind::network, url, status, std::move(message), std::move(headers));
}

QCoro::Task<HttpResponse> performOnTestTransport(HttpClient::Transport transport, HttpCall call,
                                                 HttpClient::ChunkHandler onChunk, std::optional<qint64> cap)
{
    const QUrl url = call.url;
    HttpResponse response = co_await transport(std::move(call));
    if (cap && response.body.size() > *cap) {
        throw tooLargeError(url, response.status, *cap, response.headers);
    }
    if (onChunk && isSuccessStatus(response.status)) {
        onChunk(response.body);
        response.body.clear();
    }
    co_return response;
}

// A quoted-string for a Content-Disposition parameter; quotes and line breaks are percent-encoded as
// browsers do, so a name never ends the header early.
QByteArray dispositionValue(const QByteArray& text)
{
    QByteArray escaped = text;
    escaped.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + escaped + '"';
}

// A multipart/form-data body of the parts, and its Content-Type with the boundary.
std::pair<QByteArray, QByteArray> multipartBody(const QList<MultipartPart>& parts)
{
    const QByteArray boundary = "merovin-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray body;
    for (const MultipartPart& part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + dispositionValue(part.name);
        if (!part.fileName.isEmpty()) {
            body += "; filename=" + dispositionValue(part.fileName);
        }
        body += "\r\n";
        const QByteArray contentType = !part.contentType.isEmpty() ? part.contentType
                                       : !part.fileName.isEmpty()  ? QByteArray("application/octet-stream")
                                                                   : QByteArray();
        if (!contentType.isEmpty()) {
            body += "Content-Type: " + contentType + "\r\n";
        }
        body += "\r\n" + part.data + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return {body, "multipart/form-data; boundary=" + boundary};
}

// Where a connection for `url` goes: its scheme, host, port and the roots it trusts.
QString originOf(const QUrl& url, const std::optional<QList<QSslCertificate>>& roots)
{
    QString origin = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded) + QLatin1Char(':') +
                     QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    if (roots) {
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (const QSslCertificate& root : *roots) {
            digest.addData(root.toDer());
        }
        origin += QLatin1Char('#') + QString::fromLatin1(digest.result().toHex());
    }
    return origin;
}

HttpSocket openConnection(const QUrl& url, const std::optional<QList<QSslCertificate>>& roots)
{
    const bool secure = url.scheme() == QLatin1String("https");
    const quint16 port = static_cast<quint16>(url.port(secure ? 443 : 80));
    if (!secure) {
        HttpSocket socket(new QTcpSocket());
        socket->setReadBufferSize(kReadAheadBytes);
        socket->connectToHost(url.host(), port);
        return socket;
    }
    auto* tls = new QSslSocket();
    HttpSocket socket(tls);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (roots) {
        configuration.setCaCertificates(*roots);
    }
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls->setSslConfiguration(configuration);
    tls->setReadBufferSize(kReadAheadBytes);
    tls->connectToHostEncrypted(url.host(), port);
    return socket;
}

bool isReady(QTcpSocket* socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState) {
        return false;
    }
    auto* tls = qobject_cast<QSslSocket*>(socket);
    return tls == nullptr || tls->isEncrypted();
}

QByteArray requestHead(const QByteArray& method, const QUrl& url, const HttpHeaders& headers, qint64 bodySize)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    }
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\n";
    const bool secure = url.scheme() == QLatin1String("https");
    head += "Host: " + url.host(QUrl::FullyEncoded).toUtf8();
    if (url.port() != -1 && url.port() != (secure ? 443 : 80)) {
        head += ':' + QByteArray::number(url.port());
    }
    head += "\r\n";
    for (const auto& [name, value] : headers.entries()) {
        const QByteArray lower = name.toLower();
        if (lower == "host" || lower == "content-length" || lower == "transfer-encoding" || lower == "connection") {
            continue;
        }
        // A header text never splits into further fields.
        if (name.contains('\r') || name.contains('\n') || value.contains('\r') || value.contains('\n')) {
            continue;
        }
        head += name + ": " + value + "\r\n";
    }
    if (bodySize > 0 || method == "POST" || method == "PUT" || method == "PATCH") {
        head += "Content-Length: " + QByteArray::number(bodySize) + "\r\n";
    }
    head += "\r\n";
    return head;
}

struct ExchangeOptions {
    std::optional<qint64> cap;
    qint64 errorBodyCap = 0; // what an error answer of a stream may keep
    bool streamed = false;
    std::function<void()> onData; // after body bytes arrived (re-arms a stream's time limit)
};

// One request and its answer over a kept-alive or a new connection to the call's origin. A connection taken from
// the pool that fails before any answer byte is tried once more on a new one.
QCoro::Task<HttpResponse> exchange(std::shared_ptr<HttpConnectionPool> pool, QByteArray method, QUrl url,
                                   QByteArray head, QByteArray body, std::optional<QList<QSslCertificate>> roots,
                                   std::shared_ptr<CallState> state, HttpClient::ChunkHandler onChunk,
                                   ExchangeOptions options)
{
    const QString origin = originOf(url, roots);
    for (int attempt = 0;; ++attempt) {
        HttpSocket socket = attempt == 0 ? pool->take(origin) : nullptr;
        const bool reused = socket != nullptr;
        if (!socket) {
            socket = openConnection(url, roots);
        }
        state->socket = socket.get();
        HttpResponseParser parser(method);
        bool sent = false;
        QByteArray decoded;
        std::exception_ptr handlerError;
        for (;;) {
            if (state->cancelled) {
                throw TaskCancelled();
            }
            if (state->timedOut) {
                throw HttpTimeoutError(url, 0);
            }
            if (!sent && isReady(socket.get())) {
                socket->write(head);
                if (!body.isEmpty()) {
                    socket->write(body);
                }
                // Out now rather than at the loop's next turn, so work begun while the answer is awaited
                // does not hold the request back.
                socket->flush();
                sent = true;
            }
            if (socket->bytesAvailable() > 0) {
                const QByteArray bytes = socket->readAll();
                parser.feed(bytes, decoded);
                if (parser.state() == HttpResponseParser::State::failed) {
                    if (parser.failure() == HttpResponseParser::Failure::headerTooLarge) {
                        throw HttpError(HttpError::Kind::tooLarge, url, 0, parser.failureText());
                    }
                    throw networkError(url, parser.failureText());
                }
                if (parser.state() != HttpResponseParser::State::head) {
                    const int status = parser.status();
                    const bool keepBody = !options.streamed || !isSuccessStatus(status);
                    const qint64 named = parser.declaredLength();
                    const std::optional<qint64> limit = options.streamed && !isSuccessStatus(status)
                                                            ? std::optional(options.errorBodyCap)
                                                            : options.cap;
                    // A length named beyond the cap is refused before its body comes.
                    if (limit && ((status / 100 != 3 && named > *limit) || parser.bodyBytes() > *limit)) {
                        throw tooLargeError(url, status, *limit, parser.headers());
                    }
                    if (!decoded.isEmpty()) {
                        if (keepBody) {
                            state->body += decoded;
                        } else {
                            state->received += decoded.size();
                            try {
                                onChunk(decoded);
                            } catch (...) {
                                handlerError = std::current_exception();
                            }
                        }
                        decoded.clear();
                        if (handlerError) {
                            std::rethrow_exception(handlerError);
                        }
                        if (options.onData) {
                            options.onData();
                        }
                    }
                }
                if (parser.state() == HttpResponseParser::State::complete) {
                    break;
                }
                continue;
            }
            if (socket->state() == QAbstractSocket::UnconnectedState) {
                if (parser.finishAtClose()) {
                    break;
                }
                if (reused && !parser.receivedAnything()) {
                    break; // tried again below
                }
                if (parser.state() == HttpResponseParser::State::body) {
                    const qint64 named = parser.declaredLength();
                    const QString message =
                        named >= 0
                            ? QStringLiteral("the answer was cut: %1 of %2 bytes").arg(parser.bodyBytes()).arg(named)
                            : QStringLiteral("the stream was cut: ") + socket->errorString();
                    throw networkError(url, message, parser.status(), parser.headers());
                }
                throw networkError(url, socket->errorString());
            }
            SocketActivity activity{socket.get(), state, nullptr, {}};
            co_await activity;
        }
        state->socket = nullptr;
        if (parser.state() != HttpResponseParser::State::complete) {
            continue; // a kept-alive connection the server had closed
        }
        HttpResponse response;
        response.status = parser.status();
        response.headers = parser.headers();
        if (parser.keepsConnection() && socket->state() == QAbstractSocket::ConnectedState) {
            pool->give(origin, std::move(socket));
        }
        co_return response;
    }
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QCoro::Task<HttpResponse> perform(std::shared_ptr<HttpConnectionPool> pool, HttpClientOptions options, HttpCall call,
                                  HttpClient::ChunkHandler onChunk)
{
    Clock* clock = options.clock;
    // A stream has no cap unless its call sets one: it may rightly never end.
    const std::optional<qint64> cap = call.maxBodyBytes ? call.maxBodyBytes
                                      : onChunk         ? std::nullopt
                                                        : std::optional<qint64>(options.maxBodyBytes);
    ScopeLink::current().throwIfCancelled();
    const auto refused = [](const QUrl& url) {
        return !url.isValid() || hasDotSegment(url.path(QUrl::FullyEncoded).toUtf8()) ||
               (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) ||
               url.host().isEmpty();
    };
    if (!call.url.isValid() || hasDotSegment(call.url.path(QUrl::FullyEncoded).toUtf8())) {
        throw HttpError(HttpError::Kind::invalidRequest, call.url, 0,
                        QStringLiteral("the address is not valid or holds a \".\" or \"..\" path segment"));
    }
    if (testTransport()) {
        co_return co_await performOnTestTransport(testTransport(), std::move(call), std::move(onChunk), cap);
    }
    if (refused(call.url)) {
        throw HttpError(HttpError::Kind::invalidRequest, call.url, 0,
                        QStringLiteral("only http and https addresses with a host are called"));
    }
    QByteArray body = call.body;
    HttpHeaders headers = call.headers;
    if (!call.multipart.isEmpty()) {
        auto [bytes, contentType] = multipartBody(call.multipart);
        body = std::move(bytes);
        // Replaces any Content-Type the call set: the boundary must be the body's own.
        headers.set("Content-Type", contentType);
    }

    const qint64 timeoutMs = call.timeoutMs.value_or(options.timeoutMs);
    auto state = std::make_shared<CallState>();
    const auto armTimer = [state, clock, timeoutMs] {
        state->timer = clock->singleShot(timeoutMs, [state] {
            state->timedOut = true;
            if (state->socket) {
                state->socket->abort();
            }
        });
    };
    armTimer();

    ExchangeOptions exchangeOptions;
    exchangeOptions.cap = cap;
    exchangeOptions.errorBodyCap = options.maxBodyBytes;
    exchangeOptions.streamed = static_cast<bool>(onChunk);
    if (onChunk) {
        // A stream's time limit counts from the last data received.
        exchangeOptions.onData = armTimer;
    }

    QUrl url = call.url;
    QByteArray method = call.method;
    const QString firstOrigin = originOf(url, std::nullopt);
    for (int redirects = 0;; ++redirects) {
        HttpResponse response;
        try {
            response = co_await exchange(pool, method, url, requestHead(method, url, headers, body.size()), body,
                                         call.trustedRoots, state, onChunk, exchangeOptions);
        } catch (const HttpTimeoutError&) {
            throw HttpTimeoutError(url, timeoutMs);
        }
        const std::optional<QByteArray> location = response.headers.find("Location");
        if (!call.followRedirects || !isRedirect(response.status) || !location) {
            state->timer.cancel();
            response.body = std::exchange(state->body, {});
            if (onChunk && isSuccessStatus(response.status)) {
                response.body.clear();
            }
            co_return response;
        }
        if (redirects >= std::max(0, call.maxRedirects)) {
            throw networkError(url, QStringLiteral("too many redirects"));
        }
        const QUrl next = url.resolved(QUrl::fromEncoded(*location));
        if (refused(next) || (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https"))) {
            throw networkError(url, QStringLiteral("a redirect to an address that is not allowed"));
        }
        if (response.status == 303 ? method != "HEAD" : (method == "POST" && response.status <= 302)) {
            method = "GET";
            body.clear();
            headers.remove("Content-Type");
        }
        // A credential goes only to the origin it was given for.
        if (originOf(next, std::nullopt) != firstOrigin) {
            headers.remove("Authorization");
            headers.remove("Cookie");
        }
        state->body.clear();
        url = next;
    }
}

QCoro::Task<HttpResponse> performEvents(QCoro::Task<HttpResponse> streamed, std::shared_ptr<SseDecoder> decoder,
                                        HttpClient::EventHandler onEvent, QUrl url)
{
    HttpResponse response = co_await std::move(streamed);
    if (response.isSuccess()) {
        for (const QString& frame : decoder->finish()) {
            onEvent(frame);
        }
        if (decoder->hasError()) {
            throw HttpError(HttpError::Kind::decode, url, response.status,
                            QStringLiteral("the event stream is not UTF-8"), response.headers);
        }
    }
    co_return response;
}

HttpCall makeCall(QByteArray method, QUrl url, HttpHeaders headers)
{
    HttpCall call;
    call.method = std::move(method);
    call.url = std::move(url);
    call.headers = std::move(headers);
    return call;
}

} // namespace

HttpClient::HttpClient(QUrl baseUrl, Options options)
    : baseUrl_(std::move(baseUrl)), options_(options), pool_(std::make_shared<HttpConnectionPool>())
{
    if (options_.clock == nullptr) {
        options_.clock = &Clock::instance();
    }
}

HttpClient::~HttpClient() = default;

QUrl HttpClient::url(const QStringList& segments, const QueryItems& query) const
{
    return composeUrl(baseUrl_, segments, query);
}

QUrl HttpClient::composeUrl(const QUrl& base, const QStringList& segments, const QueryItems& query)
{
    QByteArray path = base.path(QUrl::FullyEncoded).toUtf8();
    if (path.endsWith('/')) {
        path.chop(1);
    }
    for (const QString& segment : segments) {
        path += '/' + encodePathSegment(segment);
    }
    QUrl url = base;
    url.setPath(QString::fromLatin1(path.isEmpty() ? QByteArray("/") : path), QUrl::StrictMode);
    if (!query.isEmpty()) {
        url.setQuery(QString::fromLatin1(encodeQuery(query)), QUrl::StrictMode);
    }
    url.setFragment(QString());
    return url;
}

void HttpClient::setTransportForTesting(Transport transport)
{
    testTransport() = std::move(transport);
}

QCoro::Task<HttpResponse> HttpClient::send(HttpCall call)
{
    return perform(pool_, options_, std::move(call), nullptr);
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, HttpHeaders headers)
{
    return send(makeCall("GET", std::move(url), std::move(headers)));
}

HttpCall jsonCall(QByteArray method, QUrl url, const Json& body, HttpHeaders headers)
{
    HttpCall call = makeCall(std::move(method), std::move(url), std::move(headers));
    if (!call.headers.contains("Content-Type")) {
        call.headers.add("Content-Type", "application/json");
    }
    call.body = toBytes(body);
    return call;
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, const Json& body, HttpHeaders headers)
{
    return send(jsonCall("POST", std::move(url), body, std::move(headers)));
}

QCoro::Task<HttpResponse> HttpClient::putJson(QUrl url, const Json& body, HttpHeaders headers)
{
    return send(jsonCall("PUT", std::move(url), body, std::move(headers)));
}

QCoro::Task<HttpResponse> HttpClient::patchJson(QUrl url, const Json& body, HttpHeaders headers)
{
    return send(jsonCall("PATCH", std::move(url), body, std::move(headers)));
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(QUrl url)
{
    return deleteResource(std::move(url), std::nullopt);
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(QUrl url, std::optional<Json> body, HttpHeaders headers)
{
    if (body) {
        return send(jsonCall("DELETE", std::move(url), *body, std::move(headers)));
    }
    return send(makeCall("DELETE", std::move(url), std::move(headers)));
}

QCoro::Task<HttpResponse> HttpClient::postForm(QUrl url, const QueryItems& fields, HttpHeaders headers)
{
    HttpCall call = makeCall("POST", std::move(url), std::move(headers));
    if (!call.headers.contains("Content-Type")) {
        call.headers.add("Content-Type", "application/x-www-form-urlencoded");
    }
    call.body = encodeFormBody(fields);
    return send(std::move(call));
}

QCoro::Task<HttpResponse> HttpClient::postMultipart(QUrl url, QList<MultipartPart> parts, HttpHeaders headers)
{
    HttpCall call = makeCall("POST", std::move(url), std::move(headers));
    call.headers.remove("Content-Type");
    call.multipart = std::move(parts);
    return send(std::move(call));
}

QCoro::Task<HttpResponse> HttpClient::stream(HttpCall call, ChunkHandler onChunk)
{
    if (!onChunk) {
        onChunk = [](const QByteArray&) {};
    }
    return perform(pool_, options_, std::move(call), std::move(onChunk));
}

QCoro::Task<HttpResponse> HttpClient::events(HttpCall call, EventHandler onEvent)
{
    if (!call.headers.contains("Accept")) {
        call.headers.add("Accept", "text/event-stream");
    }
    if (!onEvent) {
        onEvent = [](const QString&) {};
    }
    auto decoder = std::make_shared<SseDecoder>();
    const QUrl url = call.url;
    auto streamed = stream(std::move(call), [decoder, onEvent, url](const QByteArray& chunk) {
        const QStringList frames = decoder->feed(chunk);
        // A chunk holding bytes that are not UTF-8 ends the stream before any of its frames.
        if (decoder->hasError()) {
            throw HttpError(HttpError::Kind::decode, url, 200, QStringLiteral("the event stream is not UTF-8"));
        }
        if (decoder->pendingSize() > kMaxEventFrameChars) {
            throw tooLargeError(url, 200, kMaxEventFrameChars);
        }
        for (const QString& frame : frames) {
            onEvent(frame);
        }
    });
    return performEvents(std::move(streamed), decoder, onEvent, url);
}

} // namespace merovin
