/*
 * Runs the start-up as one coroutine, runStartupSequence, which takes the helpers above it in a
 * fixed order and ends either by exiting in favour of a running instance or by starting the root
 * view. The helpers for the install folder, the instance check, the time zone and Firebase log
 * their failures and let the start-up go on, while opening the preferences, the notifications and
 * the tray have no such guard. Where a coroutine catches everything, it rethrows cancellation, so
 * a cancelled start-up stops. The steps share the caller's StartupEnvironment by reference, so it
 * must outlive the returned task.
 */
#include "app/main/startup_sequence.h"
#include "app/utils/exception_text.h"

#include "app/config/build_info.h"
#include "app/l10n/date_digits.h"
#include "app/l10n/localization_provider.h"
#include "app/log/log_categories.h"
#include "app/main/window_size_rule.h"
#include "app/services/cloud/firebase_bootstrap.h"
#include "app/services/cloud/firestore_cache_guard.h"
#include "app/services/log_directory.h"
#include "app/services/log_redaction.h"
#include "app/services/single_instance/single_instance_facility.h"
#include "app/services/single_instance/single_instance_handoff.h"
#include "app/services/startup_log.h"
#include "app/services/startup_steps.h"
#include "platform/async/clock.h"
#include "platform/async/local_zone.h"
#include "platform/async/scope_link.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"
#include "platform/os/display_query.h"
#include "platform/os/window_control.h"
#include "platform/prefs/preferences.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <stdexcept>

namespace merovin {

namespace {

// Initialises the default app with a time limit; a time-out fails with the message that names it.
QCoro::Task<> initializeWithin(FirebaseBootstrap& firebase, qint64 limitMs, Clock& clock)
{
    // Only the time-out is translated; other errors of initializeApp pass through unchanged. The
    // limit is divided down to whole seconds for the message, so 30'000 ms reads "hung for 30s"
    // and the retry's 15'000 ms reads "hung for 15s".
    try {
        co_await withTimeout(firebase.initializeApp(), limitMs, clock);
    } catch (const TimeoutError&) {
        throw Error({"startup", "firebase-timeout"},
                    "Firebase.initializeApp hung for " + std::to_string(limitMs / 1000) + "s");
    }
}

// Keeps a std::exception from the settings to itself. If it escaped, initializeFirebase would take
// it for a failed initialization and start the retry although the app is already there.
void configureFirestore(FirebaseBootstrap& firebase)
{
    try {
        firebase.configureFirestore();
        qCDebug(lcFirestore) << "Firestore persistence enabled";
    } catch (const std::exception& error) {
        qCDebug(lcFirestore).noquote() << "Failed to configure Firestore settings: " << error.what();
    }
}

// Purely diagnostic: the results go to the start-up log and a MISSING entry does not stop the
// program. isFile() is also false for a folder that happens to have the expected name.
void checkInstallFolder(const QString& folder)
{
    try {
        logStartupStep(QStringLiteral("Install dir: ") + folder);
        const QDir dir(folder);
        for (const QString& name : {engineLibraryFileName(), readerToolFileName()}) {
            const bool present = QFileInfo(dir.filePath(name)).isFile();
            logStartupStep(QStringLiteral("  ") + name + QStringLiteral(": ") +
                           (present ? QStringLiteral("OK") : QStringLiteral("MISSING")));
        }
        const bool data = QFileInfo(dir.filePath(QStringLiteral("data"))).isDir();
        logStartupStep(QStringLiteral("  data/: ") + (data ? QStringLiteral("OK") : QStringLiteral("MISSING")));
    } catch (const std::exception& error) {
        logStartupStep(QStringLiteral("Install dir check error: ") + QString::fromUtf8(error.what()));
    }
}

// The second single-instance check: true when start-up goes on.
QCoro::Task<bool> checkSingleInstance(StartupEnvironment& env)
{
    // Stays empty only when the check itself failed, which is how the code below tells an error
    // from a real answer. A time-out is not an error here: it is caught in the inner block and
    // counts as true.
    std::optional<bool> first;
    QString error;
    try {
        logStartupStep(QStringLiteral("Checking single instance..."));
        try {
            first = co_await withTimeout(env.facility->isFirstInstance(), kSingleInstanceCheckMs, *env.clock);
        } catch (const TimeoutError&) {
            logStartupStep(QStringLiteral("Single instance check timed out — proceeding as first"));
            first = true;
        }
    } catch (...) {
        // Without this rethrow a cancelled check would leave `first` empty and the start-up would
        // carry on as the first instance.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        error = exceptionText(std::current_exception());
    }
    if (!first) {
        logStartupStep(QStringLiteral("Single instance check error: ") + error +
                       QStringLiteral(" — proceeding anyway"));
        co_return true;
    }
    if (*first) {
        logStartupStep(QStringLiteral("Single instance check passed"));
        co_return true;
    }
    logStartupStep(QStringLiteral("Another instance detected — exiting"));
    try {
        co_await env.facility->focusRunningInstance();
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        // Its errors do not matter: this instance leaves either way.
    }
    co_return false;
}

// Both throws are caught in this function, so an empty id, an unknown zone and any other
// std::exception share one fallback: the default LocalZone, logged as UTC. The current zone is
// therefore set on either path.
void adoptDeviceTimeZone()
{
    try {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (id.isEmpty()) {
            throw Error({"startup", "no-time-zone"}, "the device reports no time zone");
        }
        const QTimeZone zone(id);
        // QTimeZone does not throw for an id it does not know; it gives an invalid object, so this
        // has to be tested explicitly.
        if (!zone.isValid()) {
            throw Error({"startup", "unknown-time-zone"}, "unknown time zone " + id.toStdString());
        }
        LocalZone::setCurrent(LocalZone(zone));
        logStartupStep(QStringLiteral("Local timezone set to ") + QString::fromLatin1(id));
    } catch (const std::exception& error) {
        LocalZone::setCurrent(LocalZone());
        logStartupStep(QStringLiteral("Could not resolve device timezone (") + QString::fromUtf8(error.what()) +
                       QStringLiteral(") — staying on UTC"));
    }
}

// A stored choice wins and is marked as not following the device. When storedLocale gives nothing
// for the preference, the device's locale is used and the second field is true.
StartupLocale chooseLocale(const Preferences& preferences)
{
    const auto stored = preferences.getString(LocalizationProvider::kPreferenceKey);
    if (const auto fixed = LocalizationProvider::storedLocale(stored)) {
        return {*fixed, false};
    }
    return {LocalizationProvider::deviceLocale(), true};
}

// An error from ensureInitialized ends the start-up, while one from the later calls is logged and
// the start-up goes on. Those calls run in one block, so the first that throws skips the rest: a
// failure before show(), for example, leaves the window unshown by this step.
QCoro::Task<> prepareWindow(StartupEnvironment& env, const Preferences& preferences)
{
    // Step A is not guarded.
    logStartupStep(QStringLiteral("Initializing window..."));
    env.window->ensureInitialized();
    // Step B is guarded.
    std::exception_ptr failure;
    try {
        co_await env.window->waitUntilReadyToShow();
        const QSizeF size = windowSizeFromQuery(*env.display, logStartupStep);
        // The minimum, the size, the position and the title bar are set before show(), so the
        // window appears with its final geometry instead of jumping to it.
        env.window->setMinimumSize(kMinimumWindowSize);
        env.window->setSize(size);
        env.window->center();
        env.window->setTitleBarHidden(true, true);
        env.window->show();
        // A store without this preference gives false, so closing is not intercepted by default.
        env.window->setPreventClose(preferences.getBool(QStringLiteral("runInBackgroundWhenClosed")).value_or(false));
        env.window->setSkipTaskbar(false);
        env.window->setResizable(true);
        logStartupStep(QStringLiteral("Window shown"));
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        failure = std::current_exception();
    }
    if (failure) {
        logStartupStep(QStringLiteral("Window init error: ") + exceptionText(failure));
    }
}

// Makes two attempts, the first with 30 s and the second with 15 s, and returns normally even when
// both fail; the caller has to ask hasApp() for the result. The error is kept in `failure` because
// C++ does not allow co_await inside a catch handler, so the retry must start after the handler
// has ended.
QCoro::Task<> initializeFirebase(StartupEnvironment& env)
{
    FirebaseBootstrap& firebase = *env.firebase;
    std::exception_ptr failure;
    try {
        logStartupStep(QStringLiteral("Initializing Firebase..."));
        co_await initializeWithin(firebase, kFirebaseFirstTryMs, *env.clock);
        logStartupStep(QStringLiteral("Firebase.initializeApp succeeded"));
        configureFirestore(firebase);
        logStartupStep(QStringLiteral("Firestore configured"));
        co_return;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        failure = std::current_exception();
    }
    logStartupStep(QStringLiteral("Firebase init FAILED: ") + exceptionText(failure));
    try {
        co_await initializeWithin(firebase, kFirebaseRetryMs, *env.clock);
        configureFirestore(firebase);
        logStartupStep(QStringLiteral("Firebase recovered on retry"));
        co_return;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        failure = std::current_exception();
    }
    logStartupStep(QStringLiteral("Firebase retry also FAILED: ") + exceptionText(failure));
}

} // namespace

QString engineLibraryFileName()
{
#ifdef _WIN32
    return QStringLiteral("Qt6Widgets.dll");
#else
    return QStringLiteral("libmerovin_platform_core.so");
#endif
}

QString readerToolFileName()
{
#ifdef _WIN32
    return QStringLiteral("kestrune_cli.exe");
#else
    return QStringLiteral("kestrune_cli");
#endif
}

QString formatArguments(const QStringList& arguments)
{
    // Redaction works on the separate arguments, before they are joined into one string; this text
    // goes into the start-up log.
    return QLatin1Char('[') + redactArguments(arguments).join(QStringLiteral(", ")) + QLatin1Char(']');
}

QCoro::Task<StartupOutcome> runStartupSequence(StartupEnvironment& env)
{
    // A second instance hands off to the running one before anything else.
    if (env.verdict == SingleInstanceVerdict::secondInstance) {
        // The mutex is dereferenced only on this path, so it may be null for other verdicts. An
        // outcome other than exitProcess means this process takes over, and the verdict is changed
        // to match because it is logged further down.
        const HandOffOutcome handOff = co_await handOffToRunningInstance(*env.facility, *env.mutex, *env.clock,
                                                                         StartupLog::appendToExisting, env.pid);
        if (handOff == HandOffOutcome::exitProcess) {
            env.exitProcess(0);
            // exitProcess is a replaceable function and may return, as it can in a test; the
            // co_return keeps the later steps from running in that case.
            co_return StartupOutcome::exited;
        }
        env.verdict = SingleInstanceVerdict::firstInstance;
    }

    co_await BuildInfo::load();
    initLogs();
    logStartupStep(QStringLiteral("App starting, args=") + formatArguments(env.arguments));
    logStartupStep(QStringLiteral("UI binding initialized"));

    try {
        // Calling an empty std::function throws std::bad_function_call, which is a std::exception,
        // so an unset back end is logged like one that fails to start.
        env.startVideoBackEnd();
        logStartupStep(QStringLiteral("Video back end initialized"));
    } catch (const std::exception& error) {
        logStartupStep(QStringLiteral("Video back end init failed (camera streaming unavailable): ") +
                       QString::fromUtf8(error.what()));
    }

    logStartupStep(QStringLiteral("Single-instance mutex verdict: ") +
                   QString::fromLatin1(os::verdictName(env.verdict)));

    checkInstallFolder(env.installDirectory);

    const bool firstInstance = co_await checkSingleInstance(env);
    if (!firstInstance) {
        env.exitProcess(0);
        co_return StartupOutcome::exited;
    }
    env.firebase->prepareApp();

    logStartupStep(QStringLiteral("Initializing locale and preferences..."));
    adoptDeviceTimeZone();
    const std::shared_ptr<Preferences> preferences = co_await env.openPreferences();
    // The store is dereferenced for the locale and for the window below, so a null result ends the
    // start-up here with a named error.
    if (!preferences) {
        throw Error({"startup", "no-preferences"}, "the preferences store did not open");
    }
    const StartupLocale locale = chooseLocale(*preferences);
    useWesternDigitsInDates();

    co_await prepareWindow(env, *preferences);

    co_await initializeFirebase(env);
    // Both Firebase attempts may have failed without an exception reaching this point; the cache
    // guard is skipped then, as there is no app whose cache it could control.
    if (env.firebase->hasApp()) {
        const std::optional<QString> logFolder = logDirectory();
        QCoro::Task<> guarding =
            guardFirestoreCache(logFolder, env.firebase->cacheControl(), logStartupStep, *env.clock);
        co_await std::move(guarding);
    }

    logStartupStep(QStringLiteral("Initializing notifications and tray..."));
    // These two hooks may be left unset, unlike openPreferences, exitProcess and runRootView,
    // which are called without a test. An error thrown by either hook leaves the sequence before
    // the root view starts.
    if (env.initNotifications) {
        env.initNotifications();
    }
    if (env.initSystemTray) {
        env.initSystemTray();
    }

    logStartupStep(QStringLiteral("Startup complete"));
    env.runRootView(locale);
    co_return StartupOutcome::rootViewRunning;
}

} // namespace merovin
