#include "hostile_http_server.h"

#include <QFile>
#include <QTcpSocket>
#include <unistd.h>

namespace merovin::test {

namespace {

constexpr qint64 kChunk = 1024 * 1024;
// What the server keeps queued beyond what the system took.
constexpr qint64 kQueued = 2 * kChunk;

QByteArray headOf(HostileHttpServer::Answer answer)
{
    using Answer = HostileHttpServer::Answer;
    switch (answer) {
    case Answer::endlessChunks:
        return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n";
    case Answer::hugeChunk:
        return "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n8000000000000000\r\n";
    case Answer::endlessStatusLine:
        return "HTTP/1.1 200 OK";
    case Answer::endlessHeaderLine:
        return "HTTP/1.1 200 OK\r\nX-Padding: ";
    case Answer::endlessHeaderBlock:
        return "HTTP/1.1 200 OK\r\n";
    }
    return {};
}

QByteArray pieceOf(HostileHttpServer::Answer answer)
{
    using Answer = HostileHttpServer::Answer;
    switch (answer) {
    case Answer::endlessChunks:
        return QByteArray::number(kChunk, 16) + "\r\n" + QByteArray(kChunk, 'x') + "\r\n";
    case Answer::hugeChunk:
    case Answer::endlessStatusLine:
    case Answer::endlessHeaderLine:
        return QByteArray(kChunk, 'x');
    case Answer::endlessHeaderBlock: {
        QByteArray lines;
        lines.reserve(kChunk + 64);
        for (int i = 0; lines.size() < kChunk; ++i) {
            lines += "X-Field-" + QByteArray::number(i) + ": value\r\n";
        }
        return lines;
    }
    }
    return {};
}

} // namespace

HostileHttpServer::HostileHttpServer(Answer answer) : answer_(answer)
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            serve(socket);
        }
    });
}

QUrl HostileHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
}

void HostileHttpServer::serve(QTcpSocket* socket)
{
    ++open_;
    socket->setParent(this);
    const auto started = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, started] {
        socket->readAll();
        if (!std::exchange(*started, true)) {
            written_ += socket->write(headOf(answer_));
            feed(socket);
        }
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, started] {
        if (*started) {
            feed(socket);
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        --open_;
        socket->deleteLater();
    });
}

void HostileHttpServer::feed(QTcpSocket* socket)
{
    static const QByteArray pieces[] = {pieceOf(Answer::endlessChunks), pieceOf(Answer::hugeChunk),
                                        pieceOf(Answer::endlessStatusLine), pieceOf(Answer::endlessHeaderLine),
                                        pieceOf(Answer::endlessHeaderBlock)};
    const QByteArray& piece = pieces[static_cast<int>(answer_)];
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kQueued) {
        written_ += piece.size();
        socket->write(piece);
    }
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace merovin::test
