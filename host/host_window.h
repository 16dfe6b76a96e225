#pragma once

#include "host/window_request.h"
#include "platform/channel/method_channel.h"
#include "platform/host/font_queries_ahead.h"
#include "platform/host/host_services.h"

#include <QLibrary>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

class QAbstractNativeEventFilter;

namespace merovin::host {

class StartupTaskChannel;

// The application library to start: the `data` folder and the entry's arguments.
struct EngineProject {
    QString dataDirectory;
    std::vector<std::string> arguments;
};

// The top-level window carrying the application's view as its only child.
class HostWindow {
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Creates the hidden window, starts the application in it and shows it after its first frame.
    // False when the library, its entry or the application's first view is missing.
    bool createNativeWindow(const QString& title, const WindowRequest& request);
    void setQuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }
    QWidget* window() const { return window_; }

private:
    bool onWindowCreated();
    void onWindowDestroying();
    void watchNativeEvents();
    void stopWatchingNativeEvents();

    EngineProject project_;
    QPointer<QWidget> window_;
    QWidget* view_ = nullptr;
    ChannelMessenger messenger_;
    HostServices services_;
    std::unique_ptr<StartupTaskChannel> startupTaskChannel_;
    // Sees the window's native messages; Windows only.
    std::unique_ptr<QAbstractNativeEventFilter> nativeEventFilter_;
    // Answers the toolkit's font questions ahead for the application; before the library, so it goes after it.
    std::unique_ptr<FontQueriesAhead> fontQueries_;
    QLibrary appLibrary_;
    bool quitOnDestroy_ = false;
};

} // namespace merovin::host
