/*
 * Finds out over a local socket whether an instance is already running, and passes focus requests
 * to it. The asking side sends one line through ask and reads one line back. The serving side
 * exists once isFirstInstance has found nobody at path_ and started listening; accept then wires
 * up each connection and answer replies to it and hangs up. Both roles live in the same class, and
 * registered_ tells whether this process has taken the serving one.
 */
#include "app/services/single_instance/single_instance_facility.h"
#include "platform/errors/error.h"

#include <QCoroLocalSocket>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <stdexcept>

namespace merovin {

namespace {

const QByteArray kPing = "ping\n";
const QByteArray kPong = "pong\n";
const QByteArray kFocus = "focus\n";
const QByteArray kFocused = "ok\n";
// Bounds the unread bytes a client may have waiting, and also the size of one read of an answer.
constexpr qint64 kMaxRequest = 64;

// The user name is part of the Windows name because pipe names are shared by the whole machine.
// Elsewhere the folder separates users, with the temporary folder as the fallback.
QString serverPath(const QString& name)
{
#ifdef _WIN32
    return name + QLatin1Char('.') + qEnvironmentVariable("USERNAME");
#else
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).filePath(name + QStringLiteral(".socket"));
#endif
}

// gone: nobody listens at the path (no socket, or one left by a process that ended);
// unanswered: a process listens but gave no full answer in time (stopped, busy).
enum class Reach { answered, gone, unanswered };

struct Reply {
    Reach reach = Reach::gone;
    QByteArray line; // the answer line with its newline, when answered
};

// Sends one request line and reads the one-line answer. Fails when the path cannot be tried at all.
QCoro::Task<Reply> ask(QString path, QByteArray request, LocalSocketLimits limits)
{
    // The parameters are taken by value, so they stay alive in the coroutine across the waits
    // below.
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    // A missing or stale server refuses at once; only a busy one leaves the socket connecting.
    if (socket.state() == QLocalSocket::ConnectingState) {
        co_await qCoro(socket).waitForConnected(limits.connect);
    }
    if (socket.state() != QLocalSocket::ConnectedState) {
        // The split matters to isFirstInstance: gone lets it take over the path, unanswered leaves
        // the registration alone.
        switch (socket.error()) {
        case QLocalSocket::ServerNotFoundError:
        case QLocalSocket::ConnectionRefusedError:
            co_return Reply{Reach::gone, {}};
        case QLocalSocket::SocketTimeoutError:
        case QLocalSocket::UnknownSocketError:
            co_return Reply{Reach::unanswered, {}};
        default:
            throw Error({"single_instance", "unreachable"},
                        "the running instance cannot be reached: " + socket.errorString().toStdString());
        }
    }
    socket.write(request);
    socket.flush();
    QByteArray answer;
    // An answer may come in pieces, such as "po" and then "ng\n". limits.answer applies to each
    // read, not to the whole answer.
    while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState) {
        const QByteArray chunk = co_await qCoro(socket).read(kMaxRequest, limits.answer);
        if (chunk.isEmpty()) {
            break;
        }
        answer += chunk;
    }
    socket.disconnectFromServer();
    if (!answer.contains('\n')) {
        co_return Reply{Reach::unanswered, {}};
    }
    co_return Reply{Reach::answered, answer.left(answer.indexOf('\n') + 1)};
}

class LocalSocketSingleInstance final : public SingleInstanceFacility {
public:
    LocalSocketSingleInstance(const QString& name, LocalSocketLimits limits) : path_(serverPath(name)), limits_(limits)
    {
    }

    ~LocalSocketSingleInstance() override
    {
        // The sockets from nextPendingConnection are children of the server, so deleting it also
        // ends the ones whose handlers capture this.
        if (server_) {
            server_->close();
            delete server_.data();
        }
    }

    QCoro::Task<bool> isFirstInstance() override
    {
        if (registered_) {
            co_return true;
        }
        const Reply reply = co_await ask(path_, kPing, limits_);
        if (registered_) { // registered while the ping was under way
            co_return true;
        }
        if (reply.reach != Reach::gone) {
            // A live process holds the registration, even when it cannot answer now: it keeps it.
            co_return false;
        }
        // No wait follows from here on, so another call on the same thread cannot register in
        // between.
        auto* server = new QLocalServer();
        // Must be set before listen, which applies the access rights when it creates the socket.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        // On Unix, listen fails when the path already exists. Removal is limited to the gone case
        // because it would cut a live server off from new clients.
        QLocalServer::removeServer(path_); // its process has ended: the socket file is stale
        if (!server->listen(path_)) {
            const QString error = server->errorString();
            delete server;
            throw Error({"single_instance", "register-failed"},
                        "could not register the running instance: " + error.toStdString());
        }
        QObject::connect(server, &QLocalServer::newConnection, server, [this, server] { accept(server); });
        server_ = server;
        // Set only after listen has succeeded, so a later call can try again after a failure.
        registered_ = true;
        co_return true;
    }

    QCoro::Task<std::optional<QString>> focusRunningInstance() override
    {
        const Reply reply = co_await ask(path_, kFocus, limits_);
        if (reply.reach != Reach::answered) {
            co_return QStringLiteral("the running instance did not answer");
        }
        // Another line is the reason itself: "focus failed: x\n" is returned as "focus failed: x".
        if (reply.line != kFocused) {
            co_return QString::fromUtf8(reply.line.trimmed());
        }
        co_return std::nullopt;
    }

    void setFocusHandler(std::function<void()> handler) override { focusHandler_ = std::move(handler); }

private:
    void accept(QLocalServer* server)
    {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            // The socket is the context object of both connections, so they end with it, and it is
            // deleted once the client is gone.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }

    void answer(QLocalSocket* socket)
    {
        // More than 64 waiting bytes cannot be one of the known requests, so the connection is
        // dropped without a reply.
        if (socket->bytesAvailable() > kMaxRequest) {
            socket->abort();
            return;
        }
        // With only "fo" received there is nothing to answer yet; the next readyRead comes back
        // here.
        if (!socket->canReadLine()) {
            return;
        }
        const QByteArray request = socket->readLine(kMaxRequest);
        if (request == kPing) {
            socket->write(kPong);
        } else if (request == kFocus) {
            QByteArray reply = kFocused;
            // An exception from the handler becomes the reply, so the asking process learns the
            // reason. Without a handler the reply is still "ok".
            try {
                if (focusHandler_) {
                    focusHandler_();
                }
            } catch (const std::exception& error) {
                reply = QByteArray("focus failed: ") + error.what() + '\n';
            }
            socket->write(reply);
        } else {
            socket->write("unknown request\n");
        }
        socket->flush();
        // The socket closes after pending bytes are written, so the reply still goes out. The
        // disconnected signal then deletes the socket.
        socket->disconnectFromServer();
    }

    QString path_;
    LocalSocketLimits limits_;
    QPointer<QLocalServer> server_;
    bool registered_ = false;
    std::function<void()> focusHandler_;
};

} // namespace

std::unique_ptr<SingleInstanceFacility> createLocalSocketSingleInstance(const QString& name, LocalSocketLimits limits)
{
    return std::make_unique<LocalSocketSingleInstance>(name, limits);
}

} // namespace merovin
