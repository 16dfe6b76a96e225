/*
 * Keeps idle sockets per origin, newest at the back, and hands them out again. Stale sockets are
 * dropped only when a later take reaches them, since no timer runs here.
 */
#include "platform/http/http_connection_pool.h"

#include "platform/async/clock.h"

#include <QTcpSocket>

namespace merovin {

void HttpSocketDeleter::operator()(QTcpSocket* socket) const
{
    if (socket != nullptr) {
        // Signals go first, because abort can emit some and would call back into a finished call.
        // Deletion waits for the event loop, as the socket may be emitting right now.
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
}

HttpSocket HttpConnectionPool::take(const QString& origin)
{
    const auto found = idle_.find(origin);
    if (found == idle_.end()) {
        return nullptr;
    }
    std::vector<Idle>& idle = found->second;
    const qint64 now = Clock::instance().monotonicMs();
    while (!idle.empty()) {
        Idle last = std::move(idle.back());
        idle.pop_back();
        // The server may have closed it meanwhile, or sent something no request asked for.
        if (last.socket->state() == QAbstractSocket::ConnectedState && last.socket->bytesAvailable() == 0 &&
            now - last.sinceMs < kMaxIdleMs) {
            return std::move(last.socket);
        }
    }
    idle_.erase(found);
    return nullptr;
}

void HttpConnectionPool::give(const QString& origin, HttpSocket socket)
{
    std::vector<Idle>& idle = idle_[origin];
    // The oldest sits in front, so a seventh idle socket pushes out the first.
    if (static_cast<int>(idle.size()) >= kMaxIdlePerOrigin) {
        idle.erase(idle.begin());
    }
    socket->disconnect();
    idle.push_back(Idle{std::move(socket), Clock::instance().monotonicMs()});
}

} // namespace merovin
