#include "app/services/single_instance/single_instance_facility.h"

#include <QCoroLocalSocket>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <chrono>
#include <stdexcept>

namespace merovin {

namespace {

using namespace std::chrono_literals;

const QByteArray kPing = "ping\n";
const QByteArray kPong = "pong\n";
const QByteArray kFocus = "focus\n";
const QByteArray kFocused = "ok\n";
constexpr auto kConnectLimit = 2000ms;
constexpr auto kAnswerLimit = 4000ms;
constexpr qint64 kMaxRequest = 64;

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

// Sends one request line and reads the one-line answer; none when nobody answered.
QCoro::Task<std::optional<QByteArray>> ask(const QString& path, const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::ReadWrite);
    // A missing or stale server refuses at once; only a busy one leaves the socket connecting.
    if (socket.state() == QLocalSocket::ConnectingState) {
        co_await qCoro(socket).waitForConnected(kConnectLimit);
    }
    if (socket.state() != QLocalSocket::ConnectedState) {
        co_return std::nullopt;
    }
    socket.write(request);
    socket.flush();
    QByteArray answer;
    while (!answer.contains('\n') && socket.state() == QLocalSocket::ConnectedState) {
        const QByteArray chunk = co_await qCoro(socket).read(kMaxRequest, kAnswerLimit);
        if (chunk.isEmpty()) {
            break;
        }
        answer += chunk;
    }
    socket.disconnectFromServer();
    if (!answer.contains('\n')) {
        co_return std::nullopt;
    }
    co_return answer.left(answer.indexOf('\n') + 1);
}

class LocalSocketSingleInstance final : public SingleInstanceFacility {
public:
    explicit LocalSocketSingleInstance(const QString& name) : path_(serverPath(name)) {}

    ~LocalSocketSingleInstance() override
    {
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
        const auto answer = co_await ask(path_, kPing);
        if (answer && *answer == kPong) {
            co_return false;
        }
        if (registered_) { // registered while the ping was under way
            co_return true;
        }
        auto* server = new QLocalServer();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(path_); // nobody answered: the socket file is stale
        if (!server->listen(path_)) {
            const QString error = server->errorString();
            delete server;
            throw std::runtime_error("could not register the running instance: " + error.toStdString());
        }
        QObject::connect(server, &QLocalServer::newConnection, server, [this, server] { accept(server); });
        server_ = server;
        registered_ = true;
        co_return true;
    }

    QCoro::Task<std::optional<QString>> focusRunningInstance() override
    {
        const auto answer = co_await ask(path_, kFocus);
        if (!answer) {
            co_return QStringLiteral("the running instance did not answer");
        }
        if (*answer != kFocused) {
            co_return QString::fromUtf8(answer->trimmed());
        }
        co_return std::nullopt;
    }

    void setFocusHandler(std::function<void()> handler) override { focusHandler_ = std::move(handler); }

private:
    void accept(QLocalServer* server)
    {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }

    void answer(QLocalSocket* socket)
    {
        if (socket->bytesAvailable() > kMaxRequest) {
            socket->abort();
            return;
        }
        if (!socket->canReadLine()) {
            return;
        }
        const QByteArray request = socket->readLine(kMaxRequest);
        if (request == kPing) {
            socket->write(kPong);
        } else if (request == kFocus) {
            QByteArray reply = kFocused;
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
        socket->disconnectFromServer();
    }

    QString path_;
    QPointer<QLocalServer> server_;
    bool registered_ = false;
    std::function<void()> focusHandler_;
};

} // namespace

std::unique_ptr<SingleInstanceFacility> createLocalSocketSingleInstance(const QString& name)
{
    return std::make_unique<LocalSocketSingleInstance>(name);
}

} // namespace merovin
