/*
 * Answers HTTPS requests on the local host with prepared camera media. incomingConnection brings a
 * socket to TLS, onEncrypted feeds its bytes to a parser, handle records the request and settles
 * redirects and access, and answer picks the reply by path. Short replies go through writeWhole,
 * which closes the connection, while stream and endlessStill keep writing as the reader drains the
 * socket. Sockets are children of the server and delete themselves on disconnect, so work that
 * finishes later must check that its socket still exists.
 */
#include "tools/camera_gateway/camera_gateway_server.h"

#include "platform/http/http_request_parser.h"
#include "platform/json/json.h"
#include "tools/camera_gateway/fragmented_clip.h"
#include "tools/camera_gateway/recording_plan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace merovin::camera_gateway {

namespace {

// Has to match the one-second key frame spacing the clips are encoded with, because stream
// releases fragments at this pace.
constexpr int kFragmentMs = 1000;
// A reader this far behind gets nothing more until it catches up.
constexpr qint64 kMostUnsent = 4 * 1024 * 1024;
const QString kFallbackClip = QStringLiteral("camera");

QByteArray statusLine(int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " " + httpReasonPhrase(status) + "\r\n";
}

// disconnectFromHost closes only after the pending bytes are written, so the body still reaches
// the reader.
void writeWhole(QSslSocket* socket, int status, const QByteArray& type, const QByteArray& body,
                const QList<QPair<QByteArray, QByteArray>>& extra = {})
{
    QByteArray head = statusLine(status) + "Content-Type: " + type +
                      "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : extra) {
        head += name + ": " + value + "\r\n";
    }
    socket->write(head + "\r\n" + body);
    socket->disconnectFromHost();
}

// Gives -1 for missing or malformed text, so callers test for a negative result; times before 1970
// are turned away by the same test. Text without a zone is read as local time.
qint64 parseTime(const QString& text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? time.toMSecsSinceEpoch() : -1;
}

QString iso(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

// "Cam.Test:8443" becomes "cam.test". A value ending in "]" is a bracketed IPv6 address without a
// port, so its last colon belongs to the address and is kept.
QString hostOf(const QByteArray& hostHeader)
{
    QString host = QString::fromLatin1(hostHeader).trimmed().toLower();
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !host.endsWith(QLatin1Char(']'))) {
        host.truncate(colon);
    }
    return host;
}

CameraGatewayServer::CameraGatewayServer(QSslCertificate certificate, QSslKey key, Check check, QObject* parent,
                                         QString clipsFolder)
    : QTcpServer(parent), certificate_(std::move(certificate)), key_(std::move(key)), check_(std::move(check)),
      clipsFolder_(clipsFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/camera_clips")
                                         : std::move(clipsFolder))
{
}

// Port 0 lets the system choose a free port, which serverPort() then reports.
bool CameraGatewayServer::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

void CameraGatewayServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        socket->deleteLater();
        return;
    }
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] { onEncrypted(socket); });
    connect(socket, &QSslSocket::sslErrors, socket, [socket](const QList<QSslError>&) { socket->abort(); });
    // A tunnel first ("CONNECT host:443"), or TLS at once.
    auto head = std::make_shared<QByteArray>();
    // The handler has to disconnect itself, but its connection handle exists only once connect has
    // returned, hence the shared holder.
    auto tunnelled = std::make_shared<QMetaObject::Connection>();
    *tunnelled = connect(socket, &QSslSocket::readyRead, socket, [socket, head, tunnelled] {
        if (socket->isEncrypted() || socket->mode() != QSslSocket::UnencryptedMode) {
            return;
        }
        // Peeking leaves the bytes in the socket. If they are already the start of a TLS
        // handshake, startServerEncryption needs to find them there.
        const QByteArray peeked = socket->peek(8);
        if (peeked.isEmpty()) {
            return;
        }
        if (!peeked.startsWith("CONNECT")) {
            QObject::disconnect(*tunnelled);
            socket->startServerEncryption();
            return;
        }
        head->append(socket->readAll());
        if (!head->contains("\r\n\r\n")) {
            return;
        }
        QObject::disconnect(*tunnelled);
        socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
        // The tunnel answer has to leave as plain text before the socket switches to TLS.
        socket->flush();
        socket->startServerEncryption();
    });
}

void CameraGatewayServer::onEncrypted(QSslSocket* socket)
{
    auto parser = std::make_shared<HttpRequestParser>(HttpRequestParser::Limits{});
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, parser] {
        if (parser->feed(socket->readAll()) == HttpRequestParser::State::complete) {
            handle(socket, parser->takeRequest());
        } else if (parser->state() == HttpRequestParser::State::failed) {
            writeWhole(socket, parser->errorStatus(), "text/plain", "bad request");
        }
    });
    // Data decrypted before the handler above was connected raises no new signal, so a request
    // that is already waiting is handled by raising it here.
    if (socket->bytesAvailable() > 0) {
        emit socket->readyRead();
    }
}

void CameraGatewayServer::handle(QSslSocket* socket, const HttpRequest& request)
{
    const QString host = hostOf(request.header("Host"));
    // Recorded before the redirect and access decisions, so refused and redirected requests appear
    // in received() too.
    received_.append({host, request.target, request.headers});
    // While a redirect is set, the access check is never asked: other hosts get a 302 to the same
    // target, and the redirect's own host falls through to the 404 below.
    if (!redirectTo_.isEmpty() && QStringLiteral("https://") + host != redirectTo_) {
        writeWhole(socket, 302, "text/plain", "moved",
                   {{"Location", (redirectTo_ + QString::fromLatin1(request.target)).toUtf8()}});
        return;
    }
    if (!redirectTo_.isEmpty()) {
        writeWhole(socket, 404, "text/plain", "nothing here");
        return;
    }
    // The check may answer after the client has gone. The guard is then null, and it is tested
    // before the server is used, which also covers a destroyed server, since that deletes its
    // sockets.
    QPointer<QSslSocket> guard(socket);
    check_(QStringLiteral("https://") + host, request.header("CF-Access-Client-Id"),
           request.header("CF-Access-Client-Secret"), [this, guard, request](bool allowed) {
               if (!guard) {
                   return;
               }
               if (!allowed) {
                   writeWhole(guard, 403, "text/plain", "forbidden");
                   return;
               }
               answer(guard, request);
           });
}

void CameraGatewayServer::answer(QSslSocket* socket, const HttpRequest& request)
{
    const QString path = QString::fromLatin1(request.rawPath);
    const QString src = request.queryValue(QStringLiteral("src")).value_or(QString());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Tested before the path, so even an unknown path answers 400 when src is missing.
    if (src.isEmpty()) {
        writeWhole(socket, 400, "text/plain", "src is required");
        return;
    }
    // "door-hd" asks for the HD clip of "door". Stills and clips use the shortened name, but the
    // recordings lookup gets src unchanged.
    const bool hd = src.endsWith(QLatin1String("-hd"));
    const QString name = hd ? src.chopped(3) : src;
    if (path == QLatin1String("/api/frame.jpeg")) {
        if (endlessStills_) {
            endlessStill(socket);
            return;
        }
        // A simulated failure takes the same way out as an unreadable file. Endless stills, tested
        // first, win if both hooks are set.
        const QByteArray still = failStills_ ? QByteArray() : stillOf(name);
        if (still.isEmpty()) {
            writeWhole(socket, 500, "text/plain", "no still");
            return;
        }
        writeWhole(socket, 200, "image/jpeg", still);
        return;
    }
    if (path == QLatin1String("/recordings")) {
        const qint64 from = parseTime(request.queryValue(QStringLiteral("from")).value_or(QString()));
        const qint64 to = parseTime(request.queryValue(QStringLiteral("to")).value_or(QString()));
        if (from < 0 || to < 0) {
            writeWhole(socket, 400, "text/plain", "from and to are required");
            return;
        }
        Json segments = Json::array();
        for (const PlannedSpan& span : recordedSpans(src, from, to, now)) {
            segments.push_back({{"start", iso(span.startMs).toStdString()}, {"end", iso(span.endMs).toStdString()}});
        }
        writeWhole(socket, 200, "application/json", QByteArray::fromStdString(Json{{"segments", segments}}.dump()));
        return;
    }
    if (path == QLatin1String("/api/stream.mp4")) {
        stream(socket, clipOf(name, hd), 0);
        return;
    }
    if (path == QLatin1String("/playback.mp4")) {
        const qint64 start = parseTime(request.queryValue(QStringLiteral("start")).value_or(QString()));
        if (start < 0) {
            writeWhole(socket, 400, "text/plain", "start is required");
            return;
        }
        // Reduces the start to its second of the UTC day, which fits an int; stream then wraps it
        // to the clip. A start at 12:00:05 gives 43205, and in a clip of 8 fragments playback
        // begins at fragment 5, so the same start always shows the same picture.
        stream(socket, clipOf(name, false), static_cast<int>((start / kFragmentMs) % (24 * 3600)));
        return;
    }
    writeWhole(socket, 404, "text/plain", "not found");
}

QString CameraGatewayServer::clipFile(const QString& name, const QString& suffix) const
{
    const QDir folder(clipsFolder_);
    const QString own = folder.filePath(name + suffix);
    return QFile::exists(own) ? own : folder.filePath(kFallbackClip + suffix);
}

// Parses a file at its first use and keeps the result by path, so streams that fall back to the
// generic clip share one entry. A failure is kept as null too: a file added later is not noticed.
// The cache owns the clip, and running streams hold only the bare pointer.
const FragmentedClip* CameraGatewayServer::clipOf(const QString& name, bool hd)
{
    const QString path = clipFile(name, hd ? QStringLiteral("-hd.mp4") : QStringLiteral("-sd.mp4"));
    auto found = clips_.find(path);
    if (found == clips_.end()) {
        QFile file(path);
        std::optional<FragmentedClip> clip =
            file.open(QIODevice::ReadOnly) ? FragmentedClip::parse(file.readAll()) : std::nullopt;
        found = clips_.insert(path, clip ? std::make_shared<const FragmentedClip>(std::move(*clip)) : nullptr);
    }
    return found->get();
}

QByteArray CameraGatewayServer::stillOf(const QString& name) const
{
    QFile file(clipFile(name, QStringLiteral(".jpeg")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CameraGatewayServer::stream(QSslSocket* socket, const FragmentedClip* clip, int firstSecond)
{
    if (clip == nullptr) {
        writeWhole(socket, 500, "text/plain", "no clip");
        return;
    }
    ++streamsOpened_;
    socket->write(statusLine(200) + "Content-Type: video/mp4\r\nConnection: close\r\n\r\n" + clip->header());
    const int first = firstSecond % clip->fragmentCount();
    const qint64 began = QDateTime::currentMSecsSinceEpoch();
    auto served = std::make_shared<qint64>(0);
    auto* timer = new QTimer(socket);
    // connect copies this lambda, so the count is shared: the direct call and the timer must
    // advance the same one. At 0 ms due is 1 and fragments 0 and 1 go out; by 2300 ms due is 3 and
    // four have gone. The count is never reset at the end of the clip.
    const auto send = [socket, clip, first, began, served] {
        // One fragment a second at real-time pace (one ahead, so playback starts at once); a slow reader
        // falls behind rather than piling up a backlog.
        const qint64 due = (QDateTime::currentMSecsSinceEpoch() - began) / kFragmentMs + 1;
        while (*served <= due && socket->bytesToWrite() < kMostUnsent) {
            socket->write(clip->fragment(first, (*served)++));
        }
    };
    connect(timer, &QTimer::timeout, socket, send);
    timer->start(kFragmentMs / 4);
    send();
}

void CameraGatewayServer::endlessStill(QSslSocket* socket)
{
    socket->write(statusLine(200) + "Content-Type: image/jpeg\r\nConnection: close\r\n\r\n\xFF\xD8");
    // Fills the socket up to the limit, then runs again whenever encrypted bytes leave. Both
    // buffers are counted because data moves from the plain one to the encrypted one. The total
    // grows as chunks are queued, not as the reader receives them.
    const auto more = [this, socket] {
        const QByteArray chunk(64 * 1024, '\0');
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() + socket->encryptedBytesToWrite() < kMostUnsent) {
            socket->write(chunk);
            endlessStillBytes_ += chunk.size();
        }
    };
    connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
    more();
}

} // namespace merovin::camera_gateway
