#pragma once

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <functional>

namespace merovin {

class VideoPlayer;

// The camera gateways' trust: the CA file among the assets, its owner-only working copy in the application's
// support folder, and the player's TLS settings. Every gateway request trusts these roots alone. UI thread.
class CameraTls {
public:
    using SetProperty = std::function<QCoro::Task<>(QString name, QString value)>;
    using GetProperty = std::function<QCoro::Task<QString>(QString name)>;

    // The working copy's path, written (atomically, owner-only) whenever it differs from the asset.
    static QCoro::Task<QString> caFile();
    // The roots of the asset; throws when it is missing or holds no certificate.
    static QList<QSslCertificate> roots();
    // Fails unless `player` is the libmpv one; then `apply` with its own setter and getter.
    static QCoro::Task<> secure(VideoPlayer* player);
    // tls-verify=yes and tls-ca-file=`caPath`, read back; throws unless both held.
    static QCoro::Task<> apply(SetProperty set, GetProperty get, QString caPath);

    static QString assetPath();
    static QString workingCopyPath();
    static void setAssetPathForTesting(const QString& path);
};

} // namespace merovin
