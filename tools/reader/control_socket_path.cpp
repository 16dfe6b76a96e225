/*
 * Chooses the control socket path from the environment first, then from a default that depends on
 * the platform.
 */
#include "control_socket_path.h"

#include <QDir>
#include <QStandardPaths>

namespace kestrune {

QString controlSocketPath()
{
    const QString configured = qEnvironmentVariable("KESTRUNE_CONTROL_SOCKET");
    if (!configured.isEmpty()) {
        return configured;
    }
#ifdef _WIN32
    return QStringLiteral("kestrune_cli_control");
#else
    // Qt gives an empty string when it cannot determine this location.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        return QDir(runtime).filePath(QStringLiteral("kestrune_cli.sock"));
    }
    // The user name keeps users of one temporary folder apart.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kestrune_cli-%1.sock").arg(qEnvironmentVariable("USER")));
#endif
}

} // namespace kestrune
