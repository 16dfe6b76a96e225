#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// Where the reader tool may live.
struct CliExecutableSearch {
    QString applicationFolder;
    QString currentFolder;
    bool developmentPaths = false; // the developer build outputs under the current folder (debug builds)
    std::function<bool(const QString&)> exists;
    std::function<void(const QString&)> log;
};

// The reader tool's file name on this system.
QString cliExecutableName();

// Looks in the application's folder ("<name>", "data/<name>", "kestrune_cli/<name>") and, in debug builds,
// in the developer build outputs; the current folder itself is never searched. Logs each check.
std::optional<QString> findCliExecutable(const CliExecutableSearch& search);

} // namespace merovin
