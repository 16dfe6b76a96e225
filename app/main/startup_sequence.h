#pragma once

#include "app/l10n/app_locale.h"
#include "app/services/single_instance/single_instance_mutex.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace merovin {

class Clock;
class DisplayQuery;
class FirebaseBootstrap;
class Preferences;
class SingleInstanceFacility;
class WindowControl;

// The locale the root view starts with, and whether it follows the device.
struct StartupLocale {
    AppLocale locale{QStringLiteral("en")};
    bool followsDevice = true;
};

// Everything the start-up uses, so that tests can put in their own pieces.
struct StartupEnvironment {
    QStringList arguments;
    SingleInstanceVerdict verdict = SingleInstanceVerdict::unavailable;
    SingleInstanceMutex* mutex = nullptr;
    SingleInstanceFacility* facility = nullptr;
    DisplayQuery* display = nullptr;
    WindowControl* window = nullptr;
    FirebaseBootstrap* firebase = nullptr;
    Clock* clock = nullptr;
    qint64 pid = 0;
    // The folder of the running executable.
    QString installDirectory;
    // Opens the preferences store (not guarded: its failure ends the start-up).
    std::function<QCoro::Task<std::shared_ptr<Preferences>>()> openPreferences;
    // Starts the video back end; throws when it cannot.
    std::function<void()> startVideoBackEnd;
    // Notifications and the tray (not guarded).
    std::function<void()> initNotifications;
    std::function<void()> initSystemTray;
    // Ends the process with the exit code.
    std::function<void(int)> exitProcess;
    // Builds and shows the root view.
    std::function<void(const StartupLocale&)> runRootView;
};

enum class StartupOutcome { rootViewRunning, exited };

inline constexpr qint64 kFirebaseFirstTryMs = 30'000;
inline constexpr qint64 kFirebaseRetryMs = 15'000;
inline constexpr qint64 kSingleInstanceCheckMs = 5'000;

// The start-up from the hand-off of a second instance to the root view, in its fixed order, every step
// logged. An unguarded step that fails leaves with its error.
QCoro::Task<StartupOutcome> runStartupSequence(StartupEnvironment& environment);

// "[a, b]"; secrets among the arguments are redacted.
QString formatArguments(const QStringList& arguments);

// The UI engine library and the reader tool that ship next to the executable.
QString engineLibraryFileName();
QString readerToolFileName();

} // namespace merovin
