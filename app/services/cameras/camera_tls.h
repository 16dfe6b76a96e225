#pragma once

#include <QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

class VideoPlayer;

// What the camera gateways are trusted through: the system's roots or not, and a CA file of the data folder
// (none: no file).
struct CameraTrust {
    bool systemRoots = false;
    QString caPath;
};

// The camera gateways' trust: the build's roots (the stand-in's CA alone in development and test builds, else
// the system's roots and the deployment's camera CA), their owner-only working copy in the application's
// support folder, and the player's TLS settings. Every gateway request trusts these roots alone. UI thread.
class CameraTls {
public:
    using SetProperty = std::function<QCoro::Task<>(QString name, QString value)>;
    using GetProperty = std::function<QCoro::Task<QString>(QString name)>;

    // The build's trust, or the one a test set.
    static CameraTrust trust();
    // The working copy's path, written (atomically, owner-only) whenever it differs from the trusted roots.
    static QCoro::Task<QString> caFile();
    // The trusted roots; throws when the CA file is missing or nothing is trusted.
    static QList<QSslCertificate> roots();
    // Fails unless `player` is the libmpv one; then `apply` with its own setter and getter.
    static QCoro::Task<> secure(VideoPlayer* player);
    // tls-verify=yes and tls-ca-file=`caPath`, read back; throws unless both held.
    static QCoro::Task<> apply(SetProperty set, GetProperty get, QString caPath);

    static QString assetPath();
    static QString workingCopyPath();
    static void setAssetPathForTesting(const QString& path);
    static void setTrustForTesting(std::optional<CameraTrust> trust);
};

} // namespace merovin
