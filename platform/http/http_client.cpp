#include "platform/http/http_client.h"

#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/http/answer_length.h"
#include "platform/http/sse_decoder.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <algorithm>

namespace merovin {

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (reply != nullptr) {
            reply->disconnect();
            reply->deleteLater();
        }
    }
};

// The manager deletes the replies it still has when it goes, and the last call holding it may end inside a
// signal of one of them (abort() emits finished and goes on with the reply): while it has any, it goes from the
// event loop.
std::shared_ptr<QNetworkAccessManager> makeNetwork()
{
    return std::shared_ptr<QNetworkAccessManager>(new QNetworkAccessManager(), [](QNetworkAccessManager* network) {
        if (network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            delete network;
        } else {
            network->deleteLater();
        }
    });
}

struct CallState {
    qint64 received = 0; // body bytes handed to the chunk handler
    QByteArray body;     // body bytes read so far when nothing is streamed
    bool timedOut = false;
    bool tooLarge = false;
    bool cancelled = false;
    std::exception_ptr handlerError;
    TimerHandle timer;
};

// Waits for the reply to finish; when the call's scope is cancelled first, aborts it and resumes at once.
struct ReplyAwaiter {
    QNetworkReply* reply;
    std::shared_ptr<CallState> state;
    std::shared_ptr<detail::ScopedResumer> resumer;
    QMetaObject::Connection finished;

    bool await_ready() const { return reply->isFinished(); }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        QPointer<QNetworkReply> guard(reply);
        resumer = detail::ScopedResumer::suspend(handle, [state = state, guard] {
            state->cancelled = true;
            if (guard && !guard->isFinished()) {
                guard->abort();
            }
        });
        if (!resumer->isWaiting()) {
            state->cancelled = true;
            return false;
        }
        finished = QObject::connect(reply, &QNetworkReply::finished, reply, [weak = std::weak_ptr(resumer)] {
            if (auto waiting = weak.lock()) {
                waiting->resume();
            }
        });
        return true;
    }
    void await_resume() { QObject::disconnect(finished); }
};

// A quoted-string for a Content-Disposition parameter; quotes and line breaks are percent-encoded as
// browsers do, so a name never ends the header early.
QByteArray dispositionValue(const QByteArray& text)
{
    QByteArray escaped = text;
    escaped.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + escaped + '"';
}

QHttpMultiPart* buildMultipart(const QList<MultipartPart>& parts)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const MultipartPart& part : parts) {
        QHttpPart httpPart;
        QByteArray disposition = "form-data; name=" + dispositionValue(part.name);
        if (!part.fileName.isEmpty()) {
            disposition += "; filename=" + dispositionValue(part.fileName);
        }
        httpPart.setRawHeader("Content-Disposition", disposition);
        const QByteArray contentType = !part.contentType.isEmpty() ? part.contentType
                                       : !part.fileName.isEmpty()  ? QByteArray("application/octet-stream")
                                                                   : QByteArray();
        if (!contentType.isEmpty()) {
            httpPart.setRawHeader("Content-Type", contentType);
        }
        httpPart.setBody(part.data);
        multipart->append(httpPart);
    }
    return multipart;
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

int statusOf(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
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

QCoro::Task<HttpResponse> perform(std::shared_ptr<QNetworkAccessManager> network, HttpClientOptions options,
                                  HttpCall call, HttpClient::ChunkHandler onChunk)
{
    Clock* clock = options.clock;
    // A stream has no cap unless its call sets one: it may rightly never end.
    const std::optional<qint64> cap = call.maxBodyBytes ? call.maxBodyBytes
                                      : onChunk         ? std::nullopt
                                                        : std::optional<qint64>(options.maxBodyBytes);
    ScopeLink::current().throwIfCancelled();
    if (!call.url.isValid() || hasDotSegment(call.url.path(QUrl::FullyEncoded).toUtf8())) {
        throw HttpError(HttpError::Kind::invalidRequest, call.url, 0,
                        QStringLiteral("the address is not valid or holds a \".\" or \"..\" path segment"));
    }
    if (testTransport()) {
        co_return co_await performOnTestTransport(testTransport(), std::move(call), std::move(onChunk), cap);
    }
    QNetworkRequest request(call.url);
    if (!call.followRedirects) {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    } else {
        request.setMaximumRedirectsAllowed(std::max(0, call.maxRedirects));
    }
    if (call.trustedRoots) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(*call.trustedRoots);
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(tls);
    }
    for (const auto& [name, value] : call.headers.entries()) {
        request.setRawHeader(name, value);
    }
    QNetworkReply* rawReply = nullptr;
    if (!call.multipart.isEmpty()) {
        QHttpMultiPart* multipart = buildMultipart(call.multipart);
        // Replaces any Content-Type the call set: the boundary must be the multipart object's own.
        request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + multipart->boundary());
        rawReply = network->sendCustomRequest(request, call.method, multipart);
        multipart->setParent(rawReply);
    } else if (call.method == "HEAD") {
        // A custom verb would wait for the body the answer's Content-Length names; a HEAD answer has none.
        rawReply = network->head(request);
    } else {
        rawReply = network->sendCustomRequest(request, call.method, call.body);
    }
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(rawReply);

    const qint64 timeoutMs = call.timeoutMs.value_or(options.timeoutMs);
    auto state = std::make_shared<CallState>();
    QPointer<QNetworkReply> guard(reply.get());
    const auto armTimer = [state, guard, clock, timeoutMs] {
        state->timer = clock->singleShot(timeoutMs, [state, guard] {
            if (guard && !guard->isFinished()) {
                state->timedOut = true;
                QMetaObject::invokeMethod(guard.data(), &QNetworkReply::abort, Qt::QueuedConnection);
            }
        });
    };
    armTimer();

    const auto refuseOverCap = [state, guard, cap](qint64 size) {
        if (!cap || size <= *cap) {
            return false;
        }
        state->tooLarge = true;
        QMetaObject::invokeMethod(guard.data(), &QNetworkReply::abort, Qt::QueuedConnection);
        return true;
    };
    if (cap) {
        // A length named beyond the cap is refused before its body comes.
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [state, guard, refuseOverCap] {
            if (!guard || state->tooLarge) {
                return;
            }
            bool ok = false;
            const qint64 named = guard->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
            if (ok && statusOf(guard) / 100 != 3) {
                refuseOverCap(named);
            }
        });
    }
    if (!onChunk && cap) {
        // Read as it comes so the cap bounds what is held.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [state, guard, refuseOverCap] {
            if (!guard || state->tooLarge || state->timedOut) {
                return;
            }
            if (refuseOverCap(state->body.size() + guard->bytesAvailable())) {
                return;
            }
            state->body += guard->readAll();
        });
    }
    if (onChunk) {
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(),
                         [state, guard, armTimer, onChunk, refuseOverCap, cap = options.maxBodyBytes] {
                             if (!guard || state->handlerError || state->timedOut || state->tooLarge) {
                                 return;
                             }
                             armTimer();
                             if (!isSuccessStatus(statusOf(guard))) {
                                 // Kept for the error report, up to the client's cap.
                                 if (guard->bytesAvailable() > cap) {
                                     state->tooLarge = true;
                                     QMetaObject::invokeMethod(guard.data(), &QNetworkReply::abort,
                                                               Qt::QueuedConnection);
                                 }
                                 return;
                             }
                             if (refuseOverCap(state->received + guard->bytesAvailable())) {
                                 return;
                             }
                             const QByteArray chunk = guard->readAll();
                             if (chunk.isEmpty()) {
                                 return;
                             }
                             state->received += chunk.size();
                             try {
                                 onChunk(chunk);
                             } catch (...) {
                                 state->handlerError = std::current_exception();
                                 QMetaObject::invokeMethod(guard.data(), &QNetworkReply::abort, Qt::QueuedConnection);
                             }
                         });
    }

    ReplyAwaiter finished{reply.get(), state, nullptr, {}};
    co_await finished;
    state->timer.cancel();

    if (state->cancelled) {
        throw TaskCancelled();
    }
    if (state->handlerError) {
        std::rethrow_exception(state->handlerError);
    }
    if (state->timedOut) {
        throw HttpTimeoutError(call.url, timeoutMs);
    }
    if (state->tooLarge) {
        throw tooLargeError(call.url, statusOf(reply.get()), cap.value_or(options.maxBodyBytes));
    }

    if (reply->error() == QNetworkReply::TooManyRedirectsError ||
        reply->error() == QNetworkReply::InsecureRedirectError) {
        throw HttpError(HttpError::Kind::network, call.url, 0, reply->errorString());
    }
    HttpResponse response;
    response.status = statusOf(reply.get());
    if (response.status == 0) {
        throw HttpError(HttpError::Kind::network, call.url, 0, reply->errorString());
    }
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
        response.headers.add(name, value);
    }
    QByteArray rest = state->body + reply->readAll();
    if (cap && !onChunk && rest.size() > *cap) {
        throw tooLargeError(call.url, response.status, *cap, response.headers);
    }
    // The toolkit may take a connection closed mid-body for the body's end.
    const qint64 received = state->received + rest.size();
    if (answerIsShort(call.method, response.status, response.headers, received)) {
        throw HttpError(HttpError::Kind::network, call.url, response.status,
                        QStringLiteral("the answer was cut: %1 of %2 bytes")
                            .arg(received)
                            .arg(QString::fromLatin1(response.headers.value("Content-Length").trimmed())),
                        response.headers);
    }
    if (onChunk && isSuccessStatus(response.status)) {
        if (!rest.isEmpty()) {
            onChunk(rest);
        }
        // A body cut after the headers (the connection lost mid-body) is no complete answer.
        const int networkError = static_cast<int>(reply->error());
        if (networkError > 0 && networkError < 100) {
            throw HttpError(HttpError::Kind::network, call.url, response.status,
                            QStringLiteral("the stream was cut: ") + reply->errorString(), response.headers);
        }
    } else {
        response.body = rest;
    }
    co_return response;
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
    : baseUrl_(std::move(baseUrl)), options_(options), network_(makeNetwork())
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
    return perform(network_, options_, std::move(call), nullptr);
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
    return perform(network_, options_, std::move(call), std::move(onChunk));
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
