#include "platform/http/loopback_server.h"

#include "platform/http/loopback_connection.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace merovin {

LoopbackHttpServer::LoopbackHttpServer(Handler handler, LoopbackServerOptions options, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), options_(std::move(options))
{
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Runs while the members still exist; QObject's own destructor deletes the remaining children
    // only after the list and the handler are gone.
    stop();
}

bool LoopbackHttpServer::listen(quint16 port)
{
    return listen(QHostAddress(QHostAddress::LocalHost), port);
}

bool LoopbackHttpServer::listen(const QList<quint16>& ports)
{
    QStringList failures;
    for (const quint16 port : ports) {
        if (listen(port)) {
            return true;
        }
        // A refusal that is no socket error, such as already listening, would meet the other ports
        // too, so the loop ends and errorString_ stays as the inner call set it.
        if (!socketError_) {
            return false;
        }
        failures.append(QString::number(port) + QStringLiteral(": ") + errorString_);
    }
    // Needed for an empty list, where no inner call has touched the flag and it may still hold the
    // result of an earlier listen().
    socketError_ = true;
    errorString_ = ports.isEmpty() ? QStringLiteral("no port to bind") : failures.join(QStringLiteral("; "));
    return false;
}

bool LoopbackHttpServer::listen(const QHostAddress& address, quint16 port)
{
    // Cleared before the checks, so that both refusals below count as non-socket errors; the list
    // overload relies on this to stop early.
    socketError_ = false;
    errorString_.clear();
    if (address != QHostAddress(QHostAddress::LocalHost)) {
        errorString_ = QStringLiteral("only 127.0.0.1 may be bound, not ") + address.toString();
        return false;
    }
    if (isListening()) {
        errorString_ = QStringLiteral("already listening");
        return false;
    }
    delete server_;
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::acceptConnections);
    if (!server_->listen(address, port)) {
        socketError_ = true;
        errorString_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    return true;
}

void LoopbackHttpServer::acceptConnections()
{
    // One signal can stand for several waiting sockets, so the queue is emptied here.
    while (server_ != nullptr && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!makeRoom()) {
            // Every connection is busy: this one is closed at once, so that its descriptor is free again.
            socket->abort();
            delete socket;
            continue;
        }
        connections_.append(new LoopbackConnection(socket, handler_, options_, server_->serverPort(), this));
    }
}

bool LoopbackHttpServer::makeRoom()
{
    // Nothing else removes single entries, so without this step the list would grow with each
    // connection ever accepted.
    connections_.removeIf([](const QPointer<LoopbackConnection>& connection) { return connection.isNull(); });
    // A limit of 0 or less means no limit. Closing connections are not counted: with a limit of
    // 256, 255 live and 3 closing ones still leave room.
    if (options_.maxConnections <= 0 || connectionCount() < options_.maxConnections) {
        return true;
    }
    // A connection that sends nothing, or a header that never ends, gives way before one serving a request.
    LoopbackConnection* longestIdle = nullptr;
    LoopbackConnection* oldestPartial = nullptr;
    for (const QPointer<LoopbackConnection>& connection : connections_) {
        if (!connection) {
            continue;
        }
        // The smaller start time is the longer wait: of two connections idle since 1000 and 4000,
        // the first is chosen.
        if (connection->isIdle() &&
            (longestIdle == nullptr || connection->idleSinceMs() < longestIdle->idleSinceMs())) {
            longestIdle = connection;
        } else if (connection->isReadingHeader() &&
                   (oldestPartial == nullptr || connection->requestSinceMs() < oldestPartial->requestSinceMs())) {
            oldestPartial = connection;
        }
    }
    LoopbackConnection* displaced = longestIdle != nullptr ? longestIdle : oldestPartial;
    if (displaced == nullptr) {
        return false;
    }
    displaced->abort();
    return true;
}

void LoopbackHttpServer::stop()
{
    if (server_ != nullptr) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    // The list is moved out first, so the loop walks a copy that no call back into this object can
    // change.
    const QList<QPointer<LoopbackConnection>> connections = std::exchange(connections_, {});
    for (const QPointer<LoopbackConnection>& connection : connections) {
        if (connection) {
            connection->abort();
        }
    }
}

bool LoopbackHttpServer::isListening() const
{
    return server_ != nullptr && server_->isListening();
}

quint16 LoopbackHttpServer::port() const
{
    // Without a listening socket this is 0, and baseUrl() then ends in ":0".
    return isListening() ? server_->serverPort() : 0;
}

QUrl LoopbackHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

int LoopbackHttpServer::connectionCount() const
{
    int count = 0;
    for (const QPointer<LoopbackConnection>& connection : connections_) {
        if (connection && !connection->isClosing()) {
            ++count;
        }
    }
    return count;
}

} // namespace merovin
