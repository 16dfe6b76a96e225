#include "app/services/log_directory.h"

#include "app/config/package_identity.h"

#include <QDir>
#include <QStandardPaths>

namespace merovin {

std::optional<QString> logDirectory()
{
    if (const auto localState = PackageIdentity::localStatePath()) {
        return QDir(*localState).filePath(QStringLiteral("Logs"));
    }
    const QString localAppData = qEnvironmentVariable("LOCALAPPDATA");
    if (!localAppData.isEmpty()) {
        return QDir(localAppData).filePath(QStringLiteral("Merovin"));
    }
#ifndef _WIN32
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty()) {
        return QDir(dataHome).filePath(QStringLiteral("Merovin"));
    }
#endif
    return std::nullopt;
}

} // namespace merovin
