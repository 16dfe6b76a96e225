#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace merovin::test {

// A loopback server whose answers never end, written as fast as the client takes them: it reads nothing of
// the request but its first bytes, and counts what it could hand to the system.
class HostileHttpServer : public QObject {
public:
    enum class Answer {
        endlessChunks,     // 200, chunked, 1 MiB chunks without end
        hugeChunk,         // 200, chunked, one chunk said to be 2^63 bytes, then endless data
        endlessStatusLine, // a status line without its line end
        endlessHeaderLine, // one header field without its line end
        endlessHeaderBlock // header fields without the blank line that ends them
    };

    explicit HostileHttpServer(Answer answer);

    QUrl url() const;
    qint64 written() const { return written_; }
    int openConnections() const { return open_; }

private:
    void serve(QTcpSocket* socket);
    void feed(QTcpSocket* socket);

    Answer answer_;
    QTcpServer server_;
    qint64 written_ = 0;
    int open_ = 0;
};

// The process's resident memory, in bytes (0 where it cannot be read).
qint64 residentBytes();

} // namespace merovin::test
