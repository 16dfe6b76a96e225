#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QTcpSocket;

namespace merovin {

// Deletes a connection from the event loop, closed and with its signals disconnected.
struct HttpSocketDeleter {
    void operator()(QTcpSocket* socket) const;
};
using HttpSocket = std::unique_ptr<QTcpSocket, HttpSocketDeleter>;

// The kept-alive connections of one client, by origin (scheme, host, port and trusted roots): an answer that
// left its connection reusable gives it back, the next call to that origin takes it.
class HttpConnectionPool {
public:
    static constexpr int kMaxIdlePerOrigin = 6;
    static constexpr qint64 kMaxIdleMs = 30000;

    // A connection still open and quiet, or none.
    HttpSocket take(const QString& origin);
    void give(const QString& origin, HttpSocket socket);

private:
    struct Idle {
        HttpSocket socket;
        qint64 sinceMs = 0;
    };
    std::map<QString, std::vector<Idle>> idle_;
};

} // namespace merovin
