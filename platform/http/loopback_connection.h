#pragma once

#include "platform/async/clock.h"
#include "platform/http/http_request_parser.h"
#include "platform/http/loopback_server.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QTcpSocket;

namespace merovin {

class LoopbackResponseStream;

// One accepted connection of the loopback listener: reads requests, runs the handler, writes answers.
class LoopbackConnection : public QObject {
public:
    LoopbackConnection(QTcpSocket* socket, LoopbackHttpServer::Handler handler, const LoopbackServerOptions& options,
                       quint16 port, QObject* parent);
    ~LoopbackConnection() override;

    // Drops the connection at once; a pending answer or an open stream is discarded.
    void abort();
    bool isClosing() const { return closing_; }
    // True while no request is under way (nothing received, handled or being written); since when, on the
    // monotonic clock.
    bool isIdle() const { return idle_ && !closing_; }
    qint64 idleSinceMs() const { return idleSinceMs_; }
    // True while the line or fields of a request are still arriving; since when its first byte came.
    bool isReadingHeader() const;
    qint64 requestSinceMs() const { return requestSinceMs_; }

    // Used by the streamed body of an answer.
    void writeChunk(QByteArrayView chunk);
    void finishStream();
    // Drops the connection without the last chunk.
    void cutStream();

private:
    void onReadyRead();
    void processNext();
    bool hostAccepted(const HttpRequest& request) const;
    void dispatch(HttpRequest request);
    void respond(HttpResponse response, bool close, bool headOnly);
    // Answers on the listener's behalf and closes; `unreadBytes` of the request are still to come (-1: unknown).
    void reject(int status, qint64 unreadBytes);
    void closeAfterWrite();
    void startDrain();
    void drained(qint64 bytes);
    void onDisconnected();
    // Stops the timers and tells a pending stream that the connection is gone.
    void markClosed();
    void startIdleTimer();
    void armIdleTimer(qint64 delayMs);
    void armHeaderTimer();

    QTcpSocket* socket_;
    LoopbackHttpServer::Handler handler_;
    LoopbackServerOptions options_;
    quint16 port_;
    HttpRequestParser parser_;
    bool busy_ = false;
    bool closing_ = false;
    bool draining_ = false;
    qint64 drainRemaining_ = -1;
    QTimer requestTimer_;
    QTimer lingerTimer_;
    QTimer lingerLimitTimer_;
    TimerHandle idleTimer_;
    TimerHandle headerTimer_;
    qint64 requestSinceMs_ = 0;
    bool idle_ = false;
    qint64 idleSinceMs_ = 0;
    std::weak_ptr<LoopbackResponseStream> stream_;
};

} // namespace merovin
