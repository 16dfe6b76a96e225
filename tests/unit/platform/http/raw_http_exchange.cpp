/*
 * Minimal TCP client for HTTP tests: it connects, writes the given bytes unchanged and gathers the
 * answer without interpreting it, apart from picking out a status code.
 */
#include "raw_http_exchange.h"

#include <QCoroAbstractSocket>
#include <QCoroIODevice>
#include <QHostAddress>
#include <QTcpSocket>

namespace merovin::test {

bool connectLoopback(QTcpSocket& socket, quint16 port)
{
    // On loopback the connection is set up by the kernel at once, so a blocking wait is short.
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    return socket.waitForConnected(1000);
}

// Takes the request by value because the coroutine outlives the call. A failed connection looks
// like an empty answer.
QCoro::Task<QByteArray> rawExchange(quint16 port, QByteArray request, int quietMs)
{
    QTcpSocket socket;
    if (!connectLoopback(socket, port)) {
        co_return QByteArray();
    }
    socket.write(request);
    co_return co_await readUntilClosed(socket, quietMs);
}

QCoro::Task<QByteArray> readUntilClosed(QTcpSocket& socket, int quietMs)
{
    QByteArray answer;
    // Buffered bytes keep the loop going after the peer has closed, so the end of an answer is not
    // lost.
    while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0) {
        if (socket.bytesAvailable() == 0) {
            const bool ready = co_await qCoro(socket).waitForReadyRead(quietMs);
            if (!ready) {
                break;
            }
        }
        answer += socket.readAll();
    }
    answer += socket.readAll();
    co_return answer;
}

int rawStatus(const QByteArray& raw)
{
    if (!raw.startsWith("HTTP/1.1 ")) {
        return 0;
    }
    // The prefix is 9 characters long, so "HTTP/1.1 404 Not Found" gives 404.
    return raw.mid(9, 3).toInt();
}

} // namespace merovin::test
