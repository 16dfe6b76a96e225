/*
 * Serves the requests of one accepted socket, one after another. Arriving bytes go to the parser;
 * processNext() takes a complete request, checks its Host and dispatches it to the handler's
 * coroutine, and once the answer is written it runs again for bytes that came in meanwhile. busy_
 * holds back the next request while a handler or a streamed answer is under way, and closing_
 * stops new work once the connection is ending. Refusals are answered through reject(), which may
 * first read off what the peer still sends. Connection and stream refer to each other weakly, so
 * either may go first.
 */
#include "platform/http/loopback_connection.h"

#include <QTcpSocket>
#include <QtDebug>
#include <exception>

namespace merovin {

// The body of a streamed answer, written as chunks to its connection while both are open.
class LoopbackResponseStream : public HttpResponseStream {
public:
    explicit LoopbackResponseStream(LoopbackConnection* connection) : connection_(connection) {}

    bool write(QByteArrayView chunk) override
    {
        if (!isOpen()) {
            return false;
        }
        // An empty chunk is skipped, because a chunk of size 0 would end the body.
        if (!chunk.isEmpty()) {
            connection_->writeChunk(chunk);
        }
        return true;
    }

    void finish() override
    {
        if (!isOpen()) {
            return;
        }
        // Set before the connection closes, so that the disconnect this leads to is not reported
        // to the closed handler.
        finished_ = true;
        connection_->finishStream();
    }

    // Ends the answer without the final zero chunk, so the peer can tell that the body is
    // incomplete. Like finish(), it does not run the closed handler.
    void cut()
    {
        if (!isOpen()) {
            return;
        }
        finished_ = true;
        connection_->cutStream();
    }

    bool isOpen() const override { return !finished_ && connection_ && !connection_->isClosing(); }

    void setClosedHandler(std::function<void()> handler) override { closedHandler_ = std::move(handler); }

    void notifyClosed()
    {
        if (finished_) {
            return;
        }
        // Set before the handler runs: it is called at most once, and a write() or finish() from
        // inside it does nothing. Moving the handler into a local also keeps it alive during the
        // call.
        finished_ = true;
        if (auto handler = std::move(closedHandler_)) {
            handler();
        }
    }

private:
    QPointer<LoopbackConnection> connection_;
    bool finished_ = false;
    std::function<void()> closedHandler_;
};

namespace {

constexpr int kLingerQuietMs = 200;
constexpr int kLingerLimitMs = 2000;

HttpResponse defaultRejection(int status)
{
    return HttpResponse::text(status, httpReasonPhrase(status) + "\n");
}

// Handler and request are taken by value, so the coroutine owns them while it is suspended. An
// exception or a missing handler becomes a 500 answer, so dispatch() gets a response in these
// cases too.
QCoro::Task<HttpResponse> runHandler(LoopbackHttpServer::Handler handler, HttpRequest request)
{
    try {
        if (!handler) {
            co_return HttpResponse::text(500, "no handler\n");
        }
        co_return co_await handler(std::move(request));
    } catch (const std::exception& error) {
        qWarning() << "LoopbackHttpServer: handler failed:" << error.what();
    } catch (...) {
        qWarning() << "LoopbackHttpServer: handler failed";
    }
    co_return defaultRejection(500);
}

bool statusHasNoBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

LoopbackConnection::LoopbackConnection(QTcpSocket* socket, LoopbackHttpServer::Handler handler,
                                       const LoopbackServerOptions& options, quint16 port, QObject* parent)
    : QObject(parent), socket_(socket), handler_(std::move(handler)), options_(options), port_(port),
      parser_(HttpRequestParser::Limits{options.maxRequestBytes, options.maxHeaderBytes})
{
    socket_->setParent(this);
    // No wait for the peer's delayed acknowledgement of a short last segment.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    requestTimer_.setSingleShot(true);
    lingerTimer_.setSingleShot(true);
    lingerLimitTimer_.setSingleShot(true);
    connect(&requestTimer_, &QTimer::timeout, this, [this] {
        if (!busy_ && !closing_) {
            reject(408, 0);
        }
    });
    const auto endLinger = [this] {
        lingerTimer_.stop();
        lingerLimitTimer_.stop();
        socket_->disconnectFromHost();
    };
    connect(&lingerTimer_, &QTimer::timeout, this, endLinger);
    connect(&lingerLimitTimer_, &QTimer::timeout, this, endLinger);
    connect(socket_, &QTcpSocket::readyRead, this, &LoopbackConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &LoopbackConnection::onDisconnected);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        // When the amount to drain is unknown, the quiet period begins only after the answer has
        // left the socket's write buffer.
        if (draining_ && drainRemaining_ < 0 && socket_->bytesToWrite() == 0 && !lingerTimer_.isActive()) {
            lingerTimer_.start(kLingerQuietMs);
        }
    });
    startIdleTimer();
    // Bytes that arrived before readyRead was connected raise no signal of their own. The call is
    // queued so that it runs after construction.
    if (socket_->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(this, &LoopbackConnection::onReadyRead, Qt::QueuedConnection);
    }
}

LoopbackConnection::~LoopbackConnection()
{
    // The handler's side may hold the stream longer than this object lives, so it is told here
    // that the stream is over.
    if (auto stream = stream_.lock()) {
        stream->notifyClosed();
    }
}

void LoopbackConnection::startIdleTimer()
{
    idle_ = true;
    idleSinceMs_ = Clock::instance().monotonicMs();
    // One timer serves many idle spells: it is re-armed for the rest of the time when it fires early.
    if (options_.idleTimeoutMs > 0 && !idleTimer_.isActive()) {
        armIdleTimer(options_.idleTimeoutMs);
    }
}

void LoopbackConnection::armIdleTimer(qint64 delayMs)
{
    idleTimer_ = Clock::instance().singleShot(delayMs, [this] {
        // A timer that fires in the middle of a request does nothing.
        if (!idle_ || busy_ || closing_) {
            return;
        }
        const qint64 idleMs = Clock::instance().monotonicMs() - idleSinceMs_;
        if (idleMs >= options_.idleTimeoutMs) {
            closeAfterWrite();
        } else {
            // With a timeout of 60000 ms and an idle spell begun 50000 ms after arming, the timer
            // finds 10000 ms of idleness and waits another 50000.
            armIdleTimer(options_.idleTimeoutMs - idleMs);
        }
    });
}

void LoopbackConnection::markClosed()
{
    closing_ = true;
    idle_ = false;
    idleTimer_.cancel();
    headerTimer_.cancel();
    requestTimer_.stop();
    lingerTimer_.stop();
    lingerLimitTimer_.stop();
    if (auto stream = stream_.lock()) {
        stream->notifyClosed();
    }
}

void LoopbackConnection::abort()
{
    if (closing_ && socket_->state() == QAbstractSocket::UnconnectedState) {
        return;
    }
    // Before the socket is aborted, so that timers are stopped and the stream's owner is told
    // first. The disconnect may run markClosed() again, which is harmless.
    markClosed();
    // An answer already written still goes out: hand it to the system before the socket closes.
    socket_->flush();
    socket_->abort();
    // Deferred, because this can be called from the connection's own handler continuation in
    // dispatch().
    deleteLater();
}

void LoopbackConnection::onDisconnected()
{
    markClosed();
    deleteLater();
}

void LoopbackConnection::onReadyRead()
{
    const QByteArray data = socket_->readAll();
    // Must come before the closing_ check: startDrain() sets closing_ too, and the drained bytes
    // still have to be read and counted.
    if (draining_) {
        drained(data.size());
        return;
    }
    if (closing_ || data.isEmpty()) {
        return;
    }
    idle_ = false;
    // Fed even while busy_ is set; the parser keeps a pipelined request until processNext() runs
    // after the current answer.
    parser_.feed(data);
    processNext();
}

void LoopbackConnection::processNext()
{
    if (busy_ || closing_) {
        return;
    }
    switch (parser_.state()) {
    case HttpRequestParser::State::failed:
        // The parser may have failed on bytes behind an earlier request; since busy_ returns
        // above, that request is answered first.
        reject(parser_.errorStatus(), parser_.unreadBytes());
        return;
    case HttpRequestParser::State::complete: {
        requestTimer_.stop();
        headerTimer_.cancel();
        HttpRequest request = parser_.takeRequest();
        if (!hostAccepted(request)) {
            reject(options_.hostRejectionStatus, 0);
            return;
        }
        dispatch(std::move(request));
        return;
    }
    case HttpRequestParser::State::needMore:
        if (parser_.takeContinueRequest()) {
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        if (parser_.hasPartialRequest()) {
            // Started at the first bytes of a request and not restarted by later ones, so the
            // timeout bounds the whole request and not the gaps between reads.
            if (!requestTimer_.isActive()) {
                requestTimer_.start(options_.requestTimeoutMs);
                requestSinceMs_ = Clock::instance().monotonicMs();
                armHeaderTimer();
            }
            if (parser_.headerComplete()) {
                headerTimer_.cancel();
            }
        } else {
            requestTimer_.stop();
            headerTimer_.cancel();
            // Only when a spell is not already running, as starting again would move idleSinceMs_
            // forward.
            if (!idle_) {
                startIdleTimer();
            }
        }
        return;
    }
}

bool LoopbackConnection::isReadingHeader() const
{
    return !busy_ && !closing_ && parser_.hasPartialRequest() && !parser_.headerComplete();
}

void LoopbackConnection::armHeaderTimer()
{
    if (options_.headerTimeoutMs <= 0) {
        return;
    }
    headerTimer_ = Clock::instance().singleShot(options_.headerTimeoutMs, [this] {
        if (isReadingHeader()) {
            reject(408, 0);
        }
    });
}

// The port is required and case is ignored. With "localhost" among the accepted names and port
// 8080, "LOCALHOST:8080" passes and plain "localhost" does not. A request without Host, which the
// parser lets through for HTTP/1.0, is refused here.
bool LoopbackConnection::hostAccepted(const HttpRequest& request) const
{
    const std::optional<QByteArray> host = request.headers.find("Host");
    if (!host) {
        return false;
    }
    const QByteArray suffix = ':' + QByteArray::number(port_);
    for (const QByteArray& name : options_.acceptedHostNames) {
        if (host->compare(name + suffix, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void LoopbackConnection::dispatch(HttpRequest request)
{
    busy_ = true;
    // Read here because the request is moved into the handler below. lastWasHttp10() refers to the
    // request just taken, even if the parser has already begun the next.
    const bool close = HttpRequestParser::wantsClose(request, parser_.lastWasHttp10());
    const bool headOnly = request.method == "HEAD";
    QCoro::connect(runHandler(handler_, std::move(request)), this, [this, close, headOnly](HttpResponse response) {
        // The connection may have closed while the handler ran; its answer is then dropped.
        if (closing_) {
            return;
        }
        // Cleared before respond(), which sets it again for a streamed answer; processNext() below
        // then leaves later requests alone.
        busy_ = false;
        if (response.dropConnection) {
            abort();
            return;
        }
        respond(std::move(response), close, headOnly);
        processNext();
    });
}

void LoopbackConnection::respond(HttpResponse response, bool close, bool headOnly)
{
    const bool streamed = static_cast<bool>(response.stream) && !statusHasNoBody(response.status);
    const bool closeAfter = close || streamed;

    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + httpReasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers.entries()) {
        const QByteArray lower = name.toLower();
        // These fields are written below from what is really sent, so a handler's own values would
        // duplicate or contradict them.
        if (lower == "content-length" || lower == "transfer-encoding" || lower == "connection" ||
            lower == "cache-control") {
            continue;
        }
        // A handler's header text never splits into further fields.
        if (name.contains('\r') || name.contains('\n') || value.contains('\r') || value.contains('\n')) {
            continue;
        }
        head += name + ": " + value + "\r\n";
    }
    head += "Cache-Control: no-store\r\n";
    if (streamed) {
        head += "Transfer-Encoding: chunked\r\n";
    } else if (!statusHasNoBody(response.status)) {
        // An answer to HEAD states the length of the body that is left out.
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    }
    if (closeAfter) {
        head += "Connection: close\r\n";
    }
    head += "\r\n";

    if (streamed) {
        socket_->write(head);
        if (headOnly) {
            socket_->write("0\r\n\r\n");
            closeAfterWrite();
            return;
        }
        // Stays set for the rest of the connection, since a streamed answer ends by closing it.
        busy_ = true;
        auto stream = std::make_shared<LoopbackResponseStream>(this);
        // Stored before the function is called, so a stream that is finished or cut right inside
        // it already finds the connection set up.
        stream_ = stream;
        response.stream(stream);
        return;
    }
    // Head and body in one write: a body sent on its own waits for the peer's delayed ACK.
    if (!headOnly && !statusHasNoBody(response.status)) {
        head += response.body;
    }
    socket_->write(head);
    // Set by reject() when input may still be arriving; the close then waits for the drain.
    if (draining_) {
        startDrain();
    } else if (closeAfter) {
        closeAfterWrite();
    }
}

void LoopbackConnection::writeChunk(QByteArrayView chunk)
{
    if (closing_) {
        return;
    }
    // The size is in hex and covers the data only: 26 bytes go out as "1a", CRLF, the data, CRLF.
    QByteArray framed = QByteArray::number(chunk.size(), 16) + "\r\n";
    framed.reserve(framed.size() + chunk.size() + 2);
    framed.append(chunk.data(), chunk.size());
    framed += "\r\n";
    socket_->write(framed);
}

void LoopbackConnection::finishStream()
{
    if (closing_) {
        return;
    }
    socket_->write("0\r\n\r\n");
    stream_.reset();
    closeAfterWrite();
}

bool cutResponseStream(HttpResponseStream& stream)
{
    // A stream of another kind is left untouched and reported with false.
    auto* own = dynamic_cast<LoopbackResponseStream*>(&stream);
    if (own == nullptr) {
        return false;
    }
    own->cut();
    return true;
}

void LoopbackConnection::cutStream()
{
    if (closing_) {
        return;
    }
    stream_.reset();
    closeAfterWrite();
}

void LoopbackConnection::closeAfterWrite()
{
    closing_ = true;
    idle_ = false;
    idleTimer_.cancel();
    headerTimer_.cancel();
    requestTimer_.stop();
    // Pending output is still written before the socket disconnects; onDisconnected() then does
    // the rest of the cleanup.
    socket_->disconnectFromHost();
}

void LoopbackConnection::reject(int status, qint64 unreadBytes)
{
    HttpResponse response = options_.rejectionResponse ? options_.rejectionResponse(status) : defaultRejection(status);
    // A custom rejection supplies fields and body only: it cannot stream, and its status is
    // replaced by the one asked for.
    response.stream = nullptr;
    response.status = status;
    // 0 means close right after the answer, a positive number is how much to read off first, and a
    // negative one means the amount is unknown.
    draining_ = unreadBytes != 0;
    drainRemaining_ = unreadBytes;
    respond(std::move(response), true, false);
}

void LoopbackConnection::startDrain()
{
    // Read on and drop what the peer still sends, so that closing does not reset the connection before the
    // peer has read the answer: the rest of the refused request when its length is known, else until the
    // peer falls quiet.
    closing_ = true;
    requestTimer_.stop();
    lingerLimitTimer_.start(kLingerLimitMs);
    // If the answer has already left the write buffer, no further bytesWritten signal may come to
    // start the quiet timer, so it is started here.
    if (drainRemaining_ < 0 && socket_->bytesToWrite() == 0) {
        lingerTimer_.start(kLingerQuietMs);
    }
}

void LoopbackConnection::drained(qint64 bytes)
{
    if (drainRemaining_ < 0) {
        // Each arrival restarts the quiet period; lingerLimitTimer_ ends the wait for a peer that
        // keeps sending.
        lingerTimer_.start(kLingerQuietMs);
        return;
    }
    // With 700 bytes outstanding, a read of 200 leaves 500; the connection closes once the count
    // reaches 0 or falls below it.
    drainRemaining_ -= bytes;
    if (drainRemaining_ <= 0) {
        lingerLimitTimer_.stop();
        socket_->disconnectFromHost();
    }
}

} // namespace merovin
