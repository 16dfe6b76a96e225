#pragma once

#include "platform/http/http_message.h"

#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <functional>
#include <memory>

class QSslSocket;

namespace merovin::camera_gateway {

class FragmentedClip;

// One request as a gateway origin received it.
struct ReceivedRequest {
    QString host;
    QByteArray target;
    HttpHeaders headers;
};

// The camera gateway stand-in on 127.0.0.1: TLS with the build's gateway certificate, reached directly or
// through an HTTP CONNECT tunnel (so clients use the gateways' real names). Serves /api/frame.jpeg,
// /api/stream.mp4 (live, at real-time pace), /playback.mp4 and /recordings for any stream, from the clips the
// build made (a stream without its own clip plays the generic one); every request
// carries an access pair that `check` accepts for the origin, else 403. Hooks: failing stills, stills whose
// body never ends, and a redirect of every request to a second origin, which records what it gets and answers 404.
class CameraGatewayServer : public QTcpServer {
    Q_OBJECT
public:
    // Answers (asynchronously) whether the pair may use the origin ("https://<host>").
    using Check = std::function<void(QString origin, QByteArray clientId, QByteArray clientSecret,
                                     std::function<void(bool)> answer)>;

    // `clipsFolder` holds `<stream>-sd.mp4`, `<stream>-hd.mp4` and `<stream>.jpeg`; empty: the build's, beside
    // the running program.
    CameraGatewayServer(QSslCertificate certificate, QSslKey key, Check check, QObject* parent = nullptr,
                        QString clipsFolder = {});

    bool start(quint16 port = 0);

    void setFailStills(bool fail) { failStills_ = fail; }
    // Every still answers 200 with a body that never ends, sent as fast as the reader takes it.
    void setEndlessStills(bool endless) { endlessStills_ = endless; }
    // The body bytes the endless stills have sent so far.
    qint64 endlessStillBytes() const { return endlessStillBytes_; }
    // Every request of a gateway origin answers 302 to the same path on `origin` (empty: none).
    void setRedirectTo(const QString& origin) { redirectTo_ = origin; }
    QList<ReceivedRequest> received() const { return received_; }
    int streamsOpened() const { return streamsOpened_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void onEncrypted(QSslSocket* socket);
    void handle(QSslSocket* socket, const HttpRequest& request);
    void answer(QSslSocket* socket, const HttpRequest& request);
    QString clipFile(const QString& name, const QString& suffix) const;
    const FragmentedClip* clipOf(const QString& name, bool hd);
    QByteArray stillOf(const QString& name) const;
    void stream(QSslSocket* socket, const FragmentedClip* clip, int firstSecond);
    void endlessStill(QSslSocket* socket);

    QSslCertificate certificate_;
    QSslKey key_;
    Check check_;
    bool failStills_ = false;
    bool endlessStills_ = false;
    qint64 endlessStillBytes_ = 0;
    QString redirectTo_;
    QList<ReceivedRequest> received_;
    int streamsOpened_ = 0;
    QString clipsFolder_;
    QHash<QString, std::shared_ptr<const FragmentedClip>> clips_;
};

// The host of an origin or Host header value, without port, lower case.
QString hostOf(const QByteArray& hostHeader);

} // namespace merovin::camera_gateway
