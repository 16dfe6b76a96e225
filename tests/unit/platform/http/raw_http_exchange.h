#pragma once

#include <QByteArray>
#include <QCoroTask>

class QTcpSocket;

namespace merovin::test {

// Connects `socket` to 127.0.0.1:port; false when that fails.
bool connectLoopback(QTcpSocket& socket, quint16 port);

// Sends raw bytes to 127.0.0.1:port and collects everything the server answers until it closes or
// `quietMs` pass without data.
QCoro::Task<QByteArray> rawExchange(quint16 port, QByteArray request, int quietMs = 1500);

// Reads what `socket` receives until the peer closes or `quietMs` pass without data.
QCoro::Task<QByteArray> readUntilClosed(QTcpSocket& socket, int quietMs = 1500);

// The status code of the first answer in `raw`, or 0.
int rawStatus(const QByteArray& raw);

} // namespace merovin::test
