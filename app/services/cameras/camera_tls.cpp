/*
 * Chooses the certificate roots that camera gateways are checked against and hands them out in two
 * forms: a certificate list, and the path of a PEM file for the libmpv player. Both start from
 * trust(), so they rest on the same choice. For a player, secure gets the file from caFile and
 * then has apply set two TLS properties and read them back. The test overrides live in
 * function-local statics shared by the whole process.
 */
#include "app/services/cameras/camera_tls.h"

#include "app/config/deployment_settings.h"
#include "app/services/cameras/camera_gateway_error.h"
#include "platform/files/app_folders.h"
#include "platform/files/atomic_file_write.h"
#include "platform/media/video_player.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>

namespace merovin {

namespace {

// An empty path means that no override is set.
QString& assetOverride()
{
    static QString path;
    return path;
}

std::optional<CameraTrust>& trustOverride()
{
    static std::optional<CameraTrust> trust;
    return trust;
}

QString dataAsset(const QString& name)
{
    return QDir(executableFolder()).filePath(QStringLiteral("data/assets/cert/") + name);
}

// Throws instead of returning no bytes, so a missing file cannot pass for a trust without a CA
// file.
QByteArray caBytes(const QString& path)
{
    QFile asset(path);
    if (!asset.open(QIODevice::ReadOnly)) {
        throw CameraGatewayError("ca-missing", QStringLiteral("The camera CA file is missing: ") + asset.fileName());
    }
    return asset.readAll();
}

// The trusted roots as one PEM text: the system's, then the CA file's bytes as they stand.
QByteArray trustedPem(const CameraTrust& trust)
{
    QByteArray pem;
    if (trust.systemRoots) {
        // toPem ends each certificate with a line break, so the blocks can be joined directly.
        for (const QSslCertificate& root : QSslConfiguration::systemCaCertificates()) {
            pem += root.toPem();
        }
    }
    if (!trust.caPath.isEmpty()) {
        pem += caBytes(trust.caPath);
    }
    return pem;
}

// A missing or unreadable file counts as different, which makes caFile write it again. The size
// check spares reading a file that cannot match.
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
    return dataAsset(QStringLiteral("camera_gateway_roots.pem"));
}

void CameraTls::setAssetPathForTesting(const QString& path)
{
    assetOverride() = path;
}

CameraTrust CameraTls::trust()
{
    // A trust override wins over the build settings and is returned whole, its path included.
    if (trustOverride()) {
        return *trustOverride();
    }
    const DeploymentSettings& build = DeploymentSettings::build();
    if (build.cameraTrustsStandIn) {
        return {false, assetPath()};
    }
    // Without a configured CA the path is empty, which trustedPem and roots take as system roots
    // alone.
    return {true, build.cameraCaConfigured ? dataAsset(QStringLiteral("camera_gateway_ca.pem")) : QString()};
}

void CameraTls::setTrustForTesting(std::optional<CameraTrust> trust)
{
    trustOverride() = std::move(trust);
}

QString CameraTls::workingCopyPath()
{
    return QDir(appSupportFolder()).filePath(QStringLiteral("camera_gateway_roots.pem"));
}

// Rebuilds the PEM text on every call and compares it with the copy on disk, so a change in the
// system roots or the CA file reaches the copy, while equal content causes no write.
QCoro::Task<QString> CameraTls::caFile()
{
    const QByteArray bytes = trustedPem(trust());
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
    const CameraTrust trusted = trust();
    QList<QSslCertificate> certificates;
    if (trusted.systemRoots) {
        certificates = QSslConfiguration::systemCaCertificates();
    }
    if (!trusted.caPath.isEmpty()) {
        const QList<QSslCertificate> own = QSslCertificate::fromData(caBytes(trusted.caPath), QSsl::Pem);
        // A file that opens but yields no certificate is an error even when system roots were
        // added, so a broken CA file does not go unnoticed.
        if (own.isEmpty()) {
            throw CameraGatewayError("ca-empty", QStringLiteral("The camera CA file holds no certificate"));
        }
        certificates += own;
    }
    // Reached, for example, with systemRoots false and an empty caPath.
    if (certificates.isEmpty()) {
        throw CameraGatewayError("ca-empty", QStringLiteral("No camera CA is trusted"));
    }
    return certificates;
}

// The setter and getter capture the raw player pointer, so the player must stay alive until this
// task ends.
QCoro::Task<> CameraTls::secure(VideoPlayer* player)
{
    if (player == nullptr || player->backEnd() != QStringLiteral("libmpv")) {
        throw CameraGatewayError("not-libmpv",
                                 QStringLiteral("The camera player is not libmpv, so its TLS cannot be checked"));
    }
    // The file has to be in place before the player is given its path.
    const QString path = co_await caFile();
    SetProperty set = [player](QString name, QString value) { return player->setPlayerProperty(name, value); };
    GetProperty get = [player](QString name) { return player->playerProperty(name); };
    co_await apply(std::move(set), std::move(get), path);
}

QCoro::Task<> CameraTls::apply(SetProperty set, GetProperty get, QString caPath)
{
    co_await set(QStringLiteral("tls-verify"), QStringLiteral("yes"));
    co_await set(QStringLiteral("tls-ca-file"), caPath);
    // A finished set is not taken as proof. Reading back "no" for tls-verify throws even if the CA
    // path was kept.
    const QString verify = co_await get(QStringLiteral("tls-verify"));
    const QString caFile = co_await get(QStringLiteral("tls-ca-file"));
    if (verify != QStringLiteral("yes") || caFile != caPath) {
        throw CameraGatewayError("tls-kept", QStringLiteral("libmpv kept tls-verify=") + verify +
                                                 QStringLiteral(", tls-ca-file=") + caFile);
    }
}

} // namespace merovin
