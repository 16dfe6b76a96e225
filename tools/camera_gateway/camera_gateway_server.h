#pragma once

#include "platform/http/http_message.h"

#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <functional>

class QSslSocket;

namespace merovin::camera_gateway {

// One request as a gateway origin received it.
struct ReceivedRequest {
    QString host;
    QByteArray target;
    HttpHeaders headers;
};

// The camera gateway stand-in on 127.0.0.1: TLS with the build's gateway certificate, reached directly or
// through an HTTP CONNECT tunnel (so clients use the gateways' real names). Serves /api/frame.jpeg,
// /api/stream.mp4 (live, at real-time pace), /playback.mp4 and /recordings for any stream; every request
// carries an access pair that `check` accepts for the origin, else 403. Hooks: failing stills, and a
// redirect of every request to a second origin, which records what it gets and answers 404.
class CameraGatewayServer : public QTcpServer {
    Q_OBJECT
public:
    // Answers (asynchronously) whether the pair may use the origin ("https://<host>").
    using Check = std::function<void(QString origin, QByteArray clientId, QByteArray clientSecret,
                                     std::function<void(bool)> answer)>;

    CameraGatewayServer(QSslCertificate certificate, QSslKey key, Check check, QObject* parent = nullptr);

    bool start(quint16 port = 0);

    void setFailStills(bool fail) { failStills_ = fail; }
    // Every request of a gateway origin answers 302 to the same path on `origin` (empty: none).
    void setRedirectTo(const QString& origin) { redirectTo_ = origin; }
    QList<ReceivedRequest> received() const { return received_; }
    int streamsOpened() const { return streamsOpened_; }

    static constexpr int kFps = 10;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void onEncrypted(QSslSocket* socket);
    void handle(QSslSocket* socket, const HttpRequest& request);
    void answer(QSslSocket* socket, const HttpRequest& request, const QString& host);
    void stream(QSslSocket* socket, const QString& name, QSize size, qint64 startMs);

    QSslCertificate certificate_;
    QSslKey key_;
    Check check_;
    bool failStills_ = false;
    QString redirectTo_;
    QList<ReceivedRequest> received_;
    int streamsOpened_ = 0;
};

// The host of an origin or Host header value, without port, lower case.
QString hostOf(const QByteArray& hostHeader);

} // namespace merovin::camera_gateway
