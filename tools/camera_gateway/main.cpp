#include "tools/camera_gateway/camera_gateway_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cstdio>

using namespace merovin::camera_gateway;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The camera gateway stand-in: prints its address ("https://127.0.0.1:<port>") on the first line, then serves
// until it is stopped. Access pairs are checked with the sandbox.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.addOption(
        {QStringLiteral("port"), QStringLiteral("Port (0: any)."), QStringLiteral("port"), QStringLiteral("0")});
    options.addOption({QStringLiteral("cert"), QStringLiteral("Certificate (PEM)."), QStringLiteral("file")});
    options.addOption({QStringLiteral("key"), QStringLiteral("Private key (PEM)."), QStringLiteral("file")});
    options.addOption({QStringLiteral("sandbox"), QStringLiteral("The sandbox's address."), QStringLiteral("url")});
    options.process(application);

    const QSslCertificate certificate(readAll(options.value(QStringLiteral("cert"))), QSsl::Pem);
    const QSslKey key(readAll(options.value(QStringLiteral("key"))), QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull()) {
        std::fprintf(stderr, "camera_gateway: --cert and --key must name PEM files\n");
        return 2;
    }
    const QUrl sandbox(options.value(QStringLiteral("sandbox")) + QStringLiteral("/api/cameras/check"));
    auto* network = new QNetworkAccessManager(&application);
    CameraGatewayServer server(
        certificate, key,
        [network, sandbox](QString origin, QByteArray id, QByteArray secret, std::function<void(bool)> answer) {
            QNetworkRequest request(sandbox);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            const QJsonObject body{{QStringLiteral("gateway"), origin},
                                   {QStringLiteral("clientId"), QString::fromUtf8(id)},
                                   {QStringLiteral("clientSecret"), QString::fromUtf8(secret)}};
            QNetworkReply* reply = network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, answer] {
                answer(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200);
                reply->deleteLater();
            });
        });
    if (!server.start(static_cast<quint16>(options.value(QStringLiteral("port")).toUInt()))) {
        std::fprintf(stderr, "camera_gateway: cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("https://127.0.0.1:%u\n", static_cast<unsigned>(server.serverPort()));
    std::fflush(stdout);
    return application.exec();
}
