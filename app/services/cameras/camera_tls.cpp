#include "app/services/cameras/camera_tls.h"

#include "app/services/cameras/camera_gateway_error.h"
#include "platform/files/app_folders.h"
#include "platform/files/atomic_file_write.h"
#include "platform/media/video_player.h"

#include <QDir>
#include <QFile>

namespace merovin {

namespace {

QString& assetOverride()
{
    static QString path;
    return path;
}

QByteArray assetBytes()
{
    QFile asset(CameraTls::assetPath());
    if (!asset.open(QIODevice::ReadOnly)) {
        throw CameraGatewayError("ca-missing", QStringLiteral("The camera CA file is missing: ") + asset.fileName());
    }
    return asset.readAll();
}

bool holds(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size()) {
        return false;
    }
    return file.readAll() == bytes;
}

} // namespace

QString CameraTls::assetPath()
{
    if (!assetOverride().isEmpty()) {
        return assetOverride();
    }
    return QDir(executableFolder()).filePath(QStringLiteral("data/assets/cert/camera_gateway_roots.pem"));
}

void CameraTls::setAssetPathForTesting(const QString& path)
{
    assetOverride() = path;
}

QString CameraTls::workingCopyPath()
{
    return QDir(appSupportFolder()).filePath(QStringLiteral("camera_gateway_roots.pem"));
}

QCoro::Task<QString> CameraTls::caFile()
{
    const QByteArray bytes = assetBytes();
    const QString path = workingCopyPath();
    if (!holds(path, bytes)) {
        if (const std::optional<FileWriteFailure> failure = writeFileAtomically(path, bytes, {.ownerOnly = true})) {
            throw CameraGatewayError("ca-write",
                                     QStringLiteral("The camera CA file could not be written: ") + failure->problem);
        }
    }
    co_return path;
}

QList<QSslCertificate> CameraTls::roots()
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(assetBytes(), QSsl::Pem);
    if (certificates.isEmpty()) {
        throw CameraGatewayError("ca-empty", QStringLiteral("The camera CA file holds no certificate"));
    }
    return certificates;
}

QCoro::Task<> CameraTls::secure(VideoPlayer* player)
{
    if (player == nullptr || player->backEnd() != QStringLiteral("libmpv")) {
        throw CameraGatewayError("not-libmpv",
                                 QStringLiteral("The camera player is not libmpv, so its TLS cannot be checked"));
    }
    const QString path = co_await caFile();
    SetProperty set = [player](QString name, QString value) { return player->setPlayerProperty(name, value); };
    GetProperty get = [player](QString name) { return player->playerProperty(name); };
    co_await apply(std::move(set), std::move(get), path);
}

QCoro::Task<> CameraTls::apply(SetProperty set, GetProperty get, QString caPath)
{
    co_await set(QStringLiteral("tls-verify"), QStringLiteral("yes"));
    co_await set(QStringLiteral("tls-ca-file"), caPath);
    const QString verify = co_await get(QStringLiteral("tls-verify"));
    const QString caFile = co_await get(QStringLiteral("tls-ca-file"));
    if (verify != QStringLiteral("yes") || caFile != caPath) {
        throw CameraGatewayError("tls-kept", QStringLiteral("libmpv kept tls-verify=") + verify +
                                                 QStringLiteral(", tls-ca-file=") + caFile);
    }
}

} // namespace merovin
