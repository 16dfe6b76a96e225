#include "host/host_run.h"

#include "host/app_library_file.h"
#include "host/font_config_preload.h"
#include "host/host_window.h"
#include "host/library_preload.h"
#include "host/session_bus_preload.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <string>

namespace merovin::host {

int runHost(const std::string& programPath, const std::vector<std::string>& arguments)
{
    // The toolkit sees only the program name: every argument belongs to the application.
    std::string program = programPath;
    int argc = 1;
    char* argv[] = {program.data(), nullptr};
    // Both read while the toolkit starts: the application library's own load then finds its dependencies in
    // place, and the toolkit's font list its configuration.
    FontPreload fontConfiguration = preloadFontConfiguration();
    const LibraryPreload libraries = preloadLibraryDependencies((std::string("data/") + kAppLibraryFile).c_str());
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Listed and connected while the application library loads; awaited before the toolkit goes.
    const FontPreload fonts = preloadFontList(std::move(fontConfiguration));
    const SessionBusPreload sessionBus = preloadSessionBus();

    const QString dataDirectory = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    HostWindow window(EngineProject{dataDirectory, arguments});
    if (!window.createNativeWindow(QStringLiteral("Merovin"), WindowRequest{})) {
        return 1;
    }
    window.setQuitOnDestroy(true);
    QApplication::exec();
    return 0;
}

} // namespace merovin::host
