/*
 * Finds the reader tool by trying fixed places in order and returning the first that exists. File
 * checks and logging go through the functions in the search struct, which must both be set because
 * they are called untested.
 */
#include "app/services/reader/cli_executable_locator.h"

#include <QDir>

namespace merovin {

QString cliExecutableName()
{
#ifdef _WIN32
    return QStringLiteral("kestrune_cli.exe");
#else
    return QStringLiteral("kestrune_cli");
#endif
}

std::optional<QString> findCliExecutable(const CliExecutableSearch& search)
{
    const QString name = cliExecutableName();
    // Logs the outcome either way, so a failed search leaves the full list of tried paths in the
    // log.
    auto check = [&](const QString& path, const QString& label) {
        const bool found = search.exists(path);
        search.log(label + path + QStringLiteral(" -> ") +
                   (found ? QStringLiteral("EXISTS") : QStringLiteral("not found")));
        return found;
    };
    const QDir app(search.applicationFolder);
    // The order is the priority: a tool right beside the application wins over one in "data" or
    // "kestrune_cli".
    for (const QString& relative : {name, QStringLiteral("data/") + name, QStringLiteral("kestrune_cli/") + name}) {
        const QString path = QDir::toNativeSeparators(app.filePath(relative));
        if (check(path, QStringLiteral("Checking: "))) {
            search.log(QStringLiteral("Found CLI at: ") + path);
            return path;
        }
    }
    // Tried only after the application's folders, so a build output never replaces a tool found
    // there.
    if (search.developmentPaths) {
        const QDir current(search.currentFolder);
        for (const QString& relative :
             {QStringLiteral("windows/kestrune/cli/bin/Release/net6.0-windows/win-x64/publish/") + name,
              QStringLiteral("windows/kestrune/cli/bin/Release/net6.0-windows/win-x64/") + name,
              QStringLiteral("windows/kestrune/cli/test_run/") + name}) {
            const QString path = QDir::toNativeSeparators(current.filePath(relative));
            if (check(path, QStringLiteral("Checking dev path: "))) {
                search.log(QStringLiteral("Found CLI at dev path: ") + path);
                return path;
            }
        }
    }
    search.log(QStringLiteral("ERROR: Executable not found in any location!"));
    return std::nullopt;
}

} // namespace merovin
