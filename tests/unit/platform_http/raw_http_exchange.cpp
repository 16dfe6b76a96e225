/*
 * Sends raw bytes to a local HTTP server over a plain socket and collects the answer as it comes,
 * without an HTTP client that would interpret it. A failed connection gives an empty answer, whose
 * status reads as 0.
 */
#include "raw_http_exchange.h"

#include <QCoroAbstractSocket>
#include <QCoroIODevice>
#include <QHostAddress>
#include <QTcpSocket>

namespace merovin::test {

QCoro::Task<QByteArray> rawExchange(quint16 port, QByteArray request, int quietMs)
{
    QTcpSocket socket;
    // On loopback the connection is set up by the kernel at once, so a blocking wait is short.
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!socket.waitForConnected(1000)) {
        co_return QByteArray();
    }
    socket.write(request);
    // Awaited here because the reader holds a reference to this coroutine's socket, which must
    // live until the reading ends.
    co_return co_await readUntilClosed(socket, quietMs);
}

QCoro::Task<QByteArray> readUntilClosed(QTcpSocket& socket, int quietMs)
{
    QByteArray answer;
    // A closed connection can still have bytes buffered, so the state alone must not end the loop.
    while (socket.state() == QAbstractSocket::ConnectedState || socket.bytesAvailable() > 0) {
        if (socket.bytesAvailable() == 0) {
            // The limit applies to each silence, not to the whole answer; data that keeps coming
            // starts it anew.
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
    // The prefix is 9 characters long, so "HTTP/1.1 404 Not Found" gives 404; three characters
    // that are no number give 0.
    return raw.mid(9, 3).toInt();
}

} // namespace merovin::test
