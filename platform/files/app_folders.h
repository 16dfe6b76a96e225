#pragma once

#include <QString>

namespace merovin {

// The local application-data folder: LOCALAPPDATA when set, else the XDG data home ($XDG_DATA_HOME, or
// ~/.local/share). Callers add their own sub-folder ("Merovin").
QString localAppDataFolder();
// The folder for temporary files.
QString temporaryFolder();
// The application's own support folder (per user, kept across runs).
QString appSupportFolder();
// The application's per-user config folder (preferences, the credential fallback file).
QString appConfigFolder();
// The running executable and the folder that holds it.
QString executablePath();
QString executableFolder();
// The process's current working directory.
QString currentFolder();

// Creates `path` with its parents when missing; false when it cannot be created.
bool ensureFolder(const QString& path);

} // namespace merovin
