#pragma once

#include "platform/http/http_message.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QTcpServer;

namespace merovin {

class LoopbackConnection;

struct LoopbackServerOptions {
    // Request line, header fields and body together; a larger request is answered 413 and closed.
    qint64 maxRequestBytes = 8 * 1024 * 1024;
    qint64 maxHeaderBytes = 64 * 1024;
    // Host values accepted, each followed by ":" and the bound port (names compare without case).
    QList<QByteArray> acceptedHostNames = {"127.0.0.1", "localhost"};
    // The answer to a missing or foreign Host header (400 as for any invalid Host field).
    int hostRejectionStatus = 400;
    // A request's line and header fields must arrive within this time after its first byte, else 408 and close
    // (on the process-wide Clock).
    int headerTimeoutMs = 5000;
    // A request must arrive in full within this time after its first byte, else 408 and close.
    int requestTimeoutMs = 30000;
    // A connection with no request under way is closed after this time (on the process-wide Clock).
    int idleTimeoutMs = 60000;
    // Open connections at most: a new one beyond it displaces the longest idle one, else the one whose
    // unfinished header has been arriving longest, or is closed at once when every connection is busy.
    int maxConnections = 256;
    // Builds the answers the listener gives on its own (bad Host, oversize, malformed, time-out);
    // by default a short plain-text body.
    std::function<HttpResponse(int status)> rejectionResponse;
};

// A small HTTP/1.1 listener on 127.0.0.1 only. Each request goes to the handler (a coroutine); every answer
// carries `Cache-Control: no-store`. Connections are served concurrently, requests on one connection in
// order; idle connections time out and their number is capped. stop() and the destructor close the
// listening socket and drop every connection; a handler still running then finds its answer discarded.
class LoopbackHttpServer : public QObject {
public:
    using Handler = std::function<QCoro::Task<HttpResponse>(HttpRequest)>;

    explicit LoopbackHttpServer(Handler handler, LoopbackServerOptions options = {}, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Binds 127.0.0.1 on `port` (0: a port of the system's choosing).
    bool listen(quint16 port = 0);
    // Binds the first port of `ports` that is free.
    bool listen(const QList<quint16>& ports);
    // Binds the given address: anything but 127.0.0.1 is refused.
    bool listen(const QHostAddress& address, quint16 port);

    void stop();

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    // Why the last listen() failed.
    QString errorString() const { return errorString_; }
    bool lastErrorWasSocketError() const { return socketError_; }
    int connectionCount() const;

    const LoopbackServerOptions& options() const { return options_; }

private:
    void acceptConnections();
    // Makes room for one more connection; false when every open connection is busy with a whole request.
    bool makeRoom();

    Handler handler_;
    LoopbackServerOptions options_;
    QTcpServer* server_ = nullptr;
    QList<QPointer<LoopbackConnection>> connections_;
    QString errorString_;
    bool socketError_ = false;
};

// Ends a streamed answer of this listener without its last chunk, so the peer sees the body cut; false
// (and nothing happens) for a stream of another kind.
bool cutResponseStream(HttpResponseStream& stream);

} // namespace merovin
