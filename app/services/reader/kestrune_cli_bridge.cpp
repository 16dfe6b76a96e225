#include "app/services/reader/kestrune_cli_bridge.h"

#include "app/config/deployment_settings.h"
#include "app/log/log_categories.h"
#include "app/services/log_redaction.h"
#include "app/services/reader/cli_commands.h"
#include "app/services/reader/cli_executable_locator.h"
#include "app/utils/exception_text.h"
#include "platform/async/with_timeout.h"
#include "platform/files/app_folders.h"
#include "platform/process/process_ids.h"
#include "platform/process/qt_child_process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

namespace merovin {

namespace {

// How long the tool's process group has to end after SIGTERM before it is killed.
constexpr qint64 kTerminateGraceMs = 2'000;
// The same when the application exits, which waits for it.
constexpr qint64 kExitGraceMs = 500;

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

QString pidText(std::optional<qint64> pid)
{
    return pid ? QString::number(*pid) : QStringLiteral("null");
}

} // namespace

KestruneCliBridge& KestruneCliBridge::instance()
{
    static KestruneCliBridge* bridge = [] {
        auto* made = new KestruneCliBridge();
        // The bridge lives for the run; its tools end with the application.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QCoreApplication::aboutToQuit, made, [made] { made->endToolsNow(); });
        }
        return made;
    }();
    return *bridge;
}

void KestruneCliBridge::endToolsNow()
{
    heartbeatTimer_.cancel();
    isInitialized_ = false;
    for (auto& [pid, process] : started_) {
        process->disconnect(this);
        process->writeLine(QStringLiteral("{\"cmd\":\"quit\"}"));
        if (!process->endNow(static_cast<int>(kExitGraceMs))) {
            log(QStringLiteral("Tool PID %1 did not end with the application").arg(pid));
        }
    }
}

KestruneCliBridge::KestruneCliBridge() : KestruneCliBridge(KestruneCliEnvironment{})
{
}

KestruneCliBridge::KestruneCliBridge(KestruneCliEnvironment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)),
      clock_(environment_.clock ? environment_.clock : &Clock::instance()), log_(environment_.log)
{
    qRegisterMetaType<CliReaderEvent>();
    if (!environment_.makeProcess) {
        environment_.makeProcess = [] { return std::make_unique<QtChildProcess>(); };
    }
    if (environment_.applicationFolder.isEmpty()) {
        environment_.applicationFolder = executableFolder();
    }
    if (environment_.currentFolder.isEmpty()) {
        environment_.currentFolder = currentFolder();
    }
    if (!environment_.developmentPaths) {
#ifdef NDEBUG
        environment_.developmentPaths = false;
#else
        environment_.developmentPaths = true;
#endif
    }
    if (environment_.parentPid == 0) {
        environment_.parentPid = currentProcessId();
    }
    if (environment_.keyEncryptionKey.isEmpty()) {
        environment_.keyEncryptionKey = DeploymentSettings::build().readerKek;
    }
    if (environment_.wrappingIv.isEmpty()) {
        environment_.wrappingIv = DeploymentSettings::build().readerIv;
    }
}

KestruneCliBridge::~KestruneCliBridge()
{
    heartbeatTimer_.cancel();
    for (auto& connection : streamConnections_) {
        disconnect(connection);
    }
    for (auto& [pid, process] : started_) {
        process->disconnect(this);
        process->kill();
    }
    // Waits still pending end here, while the members are alive, so no frame is left suspended.
    if (auto init = std::exchange(initInFlight_, std::nullopt)) {
        init->complete(false);
    }
    if (auto pending = std::exchange(pendingReply_, std::nullopt)) {
        pending->complete(cliErrorReply("disposed", QStringLiteral("Bridge was disposed")));
    }
    if (auto probe = std::exchange(probeInFlight_, std::nullopt)) {
        probe->complete(cliErrorReply("disposed"));
    }
    if (auto lock = std::exchange(stdinLock_, std::nullopt)) {
        lock->complete();
    }
}

QList<qint64> KestruneCliBridge::startedPids() const
{
    QList<qint64> pids;
    for (const auto& [pid, process] : started_) {
        pids << pid;
    }
    return pids;
}

void KestruneCliBridge::debugLog(const QString& message)
{
    qCDebug(lcBridgeTrace).noquote() << redactedLogText(message);
}

void KestruneCliBridge::runOwned(QCoro::Task<> task, QString what)
{
    // The bridge owns every task it starts without waiting (they end when it goes): a failure goes to its log.
    auto logged = [this](QCoro::Task<> running, QString name) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            rethrowIfCancelled();
            log(name + QStringLiteral(" failed: ") + exceptionText(std::current_exception()));
        }
    };
    tasks_.start([logged, task = std::move(task), what]() mutable { return logged(std::move(task), what); });
}

// The public calls: each runs its body in the bridge's scope, so a caller that goes ends only its own wait and
// the bridge's work goes on.

QCoro::Task<> KestruneCliBridge::abort()
{
    return tasks_.run([this] { return abortNow(); });
}

QCoro::Task<bool> KestruneCliBridge::beep()
{
    return tasks_.run([this] { return beepNow(); });
}

QCoro::Task<bool> KestruneCliBridge::cancelFeedback()
{
    return tasks_.run([this] { return cancelFeedbackNow(); });
}

QCoro::Task<bool> KestruneCliBridge::checkReaderHealth()
{
    return tasks_.run([this] { return checkReaderHealthNow(); });
}

QCoro::Task<bool> KestruneCliBridge::configureApple(QString passId, std::optional<QString> passId2, QString privateKey,
                                                    std::optional<QString> privateKey2)
{
    return tasks_.run([this, passId, passId2, privateKey, privateKey2] {
        return configureAppleNow(passId, passId2, privateKey, privateKey2);
    });
}

QCoro::Task<bool> KestruneCliBridge::configureBuzzer()
{
    return tasks_.run([this] { return configureBuzzerNow(); });
}

QCoro::Task<bool> KestruneCliBridge::configureGoogle(qint64 collectorId, qint64 locationId, qint64 merchantCategory,
                                                     QString merchantName, qint64 terminalId)
{
    return tasks_.run([this, collectorId, locationId, merchantCategory, merchantName, terminalId] {
        return configureGoogleNow(collectorId, locationId, merchantCategory, merchantName, terminalId);
    });
}

QCoro::Task<> KestruneCliBridge::dispose()
{
    return tasks_.run([this] { return disposeNow(); });
}

QCoro::Task<bool> KestruneCliBridge::ensureReady(bool forFeedback)
{
    return tasks_.run([this, forFeedback] { return ensureReadyNow(forFeedback); });
}

QCoro::Task<bool> KestruneCliBridge::enterEmulationMode()
{
    return tasks_.run([this] { return enterEmulationModeNow(); });
}

QCoro::Task<bool> KestruneCliBridge::exitEmulationMode()
{
    return tasks_.run([this] { return exitEmulationModeNow(); });
}

QCoro::Task<bool> KestruneCliBridge::feedbackError()
{
    return tasks_.run([this] { return feedbackErrorNow(); });
}

QCoro::Task<bool> KestruneCliBridge::feedbackSuccess()
{
    return tasks_.run([this] { return feedbackSuccessNow(); });
}

QCoro::Task<bool> KestruneCliBridge::feedbackWarning()
{
    return tasks_.run([this] { return feedbackWarningNow(); });
}

QCoro::Task<> KestruneCliBridge::forceAbortAndWait()
{
    return tasks_.run([this] { return forceAbortAndWaitNow(); });
}

QCoro::Task<bool> KestruneCliBridge::forceReinitialize(QString reason)
{
    return tasks_.run([this, reason] { return forceReinitializeNow(reason); });
}

QCoro::Task<std::optional<QString>> KestruneCliBridge::genEncryptedLtpk(qint64 collectorId, QString ltpk,
                                                                        qint64 ltpkVersion)
{
    return tasks_.run(
        [this, collectorId, ltpk, ltpkVersion] { return genEncryptedLtpkNow(collectorId, ltpk, ltpkVersion); });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::getEmulationStatus()
{
    return tasks_.run([this] { return getEmulationStatusNow(); });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::getReaderInfo()
{
    return tasks_.run([this] { return getReaderInfoNow(); });
}

QCoro::Task<bool> KestruneCliBridge::gracefulRestart(QString reason)
{
    return tasks_.run([this, reason] { return gracefulRestartNow(reason); });
}

QCoro::Task<bool> KestruneCliBridge::initialize()
{
    return tasks_.run([this] { return initializeNow(); });
}

QCoro::Task<QStringList> KestruneCliBridge::listReaders()
{
    return tasks_.run([this] { return listReadersNow(); });
}

QCoro::Task<bool> KestruneCliBridge::ping()
{
    return tasks_.run([this] { return pingNow(); });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::probeStatus(qint64 limitMs)
{
    return tasks_.run([this, limitMs] { return probeStatusNow(limitMs); });
}

QCoro::Task<KestruneCliResult> KestruneCliBridge::readPass()
{
    return tasks_.run([this] { return readPassNow(); });
}

QCoro::Task<std::optional<Json>> KestruneCliBridge::readerInfoForCurrentProcess()
{
    return tasks_.run([this] { return readerInfoForCurrentProcessNow(); });
}

QCoro::Task<bool> KestruneCliBridge::refresh()
{
    return tasks_.run([this] { return refreshNow(); });
}

QCoro::Task<bool> KestruneCliBridge::resetLed()
{
    return tasks_.run([this] { return resetLedNow(); });
}

QCoro::Task<Json> KestruneCliBridge::sendCommand(Json command, qint64 timeoutMs)
{
    return tasks_.run([this, command, timeoutMs] { return sendCommandNow(command, timeoutMs); });
}

QCoro::Task<bool> KestruneCliBridge::setLed(int state)
{
    return tasks_.run([this, state] { return setLedNow(state); });
}

QCoro::Task<LtpkSetResult> KestruneCliBridge::setLtpk(qint64 collectorId, QString encryptedLtpk, qint64 ltpkVersion)
{
    return tasks_.run([this, collectorId, encryptedLtpk, ltpkVersion] {
        return setLtpkNow(collectorId, encryptedLtpk, ltpkVersion);
    });
}

QCoro::Task<bool> KestruneCliBridge::writeEmulationUrl(QString url)
{
    return tasks_.run([this, url] { return writeEmulationUrlNow(url); });
}

QCoro::Task<bool> KestruneCliBridge::initializeNow()
{
    co_return co_await initializeAs(false);
}

QCoro::Task<bool> KestruneCliBridge::initializeAs(bool restart)
{
    log(QStringLiteral("initialize() called, _isInitialized=") + flagText(isInitialized_) +
        (restart ? QStringLiteral(" (restart)") : QString()));
    if (isInitialized()) {
        co_return true;
    }
    if (!restart && restartInFlight_) {
        log(QStringLiteral("initialize() — restart in progress (") + restartReason_.value_or(QString()) +
            QStringLiteral("), waiting for it instead of spawning a second CLI"));
        auto running = *restartInFlight_;
        bool timedOut = false;
        bool result = false;
        try {
            result = co_await withTimeout(running.wait(), 30'000, *clock_);
        } catch (const TimeoutError&) {
            timedOut = true;
        }
        if (timedOut) {
            log(QStringLiteral("initialize() — restart still running after 30s, not spawning"));
            co_return isInitialized();
        }
        co_return result;
    }
    if (teardownInFlight_) {
        log(QStringLiteral("initialize() — dispose in progress, waiting for it before spawning"));
        auto teardown = *teardownInFlight_;
        try {
            co_await withTimeout(teardown.wait(), 10'000, *clock_);
        } catch (...) {
        }
        if (isInitialized()) {
            co_return true;
        }
    }
    if (initInFlight_) {
        log(QStringLiteral("initialize() waiting for concurrent init to complete"));
        auto running = *initInFlight_;
        bool timedOut = false;
        bool failed = false;
        bool result = false;
        try {
            result = co_await withTimeout(running.wait(), 15'000, *clock_);
        } catch (const TimeoutError&) {
            timedOut = true;
        } catch (...) {
            failed = true;
        }
        if (failed) {
            co_return false;
        }
        if (!timedOut) {
            co_return result;
        }
        log(QStringLiteral("initialize() concurrent-init wait timed out — abandoning lock and proceeding fresh"));
        running.complete(false);
        if (initInFlight_ && *initInFlight_ == running) {
            initInFlight_.reset();
        }
    }
    Completion<bool> mine;
    initInFlight_ = mine;
    bool result = false;
    std::exception_ptr failure;
    try {
        result = co_await spawnAndHandshake();
    } catch (...) {
        failure = std::current_exception();
    }
    mine.complete(result);
    if (initInFlight_ && *initInFlight_ == mine) {
        initInFlight_.reset();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

QCoro::Task<bool> KestruneCliBridge::spawnAndHandshake()
{
    if (process_) {
        process_->kill();
        process_ = nullptr;
        currentPid_.reset();
    }
    isInitialized_ = false;
    commandInProgress_ = false;
    discardNextReply_ = false;
    listingReaders_ = false;
    consecutiveTimeouts_ = 0;
    vasBusyCount_ = 0;

    log(QStringLiteral("Searching for executable..."));
    CliExecutableSearch search{
        environment_.applicationFolder, environment_.currentFolder, environment_.developmentPaths.value_or(false),
        [](const QString& path) { return QFileInfo(path).isFile(); }, [this](const QString& message) { log(message); }};
    executablePath_ = findCliExecutable(search);
    if (!executablePath_) {
        log(QStringLiteral("ERROR: kestrune_cli.exe not found in any location!"));
        co_return false;
    }
    const QString path = *executablePath_;
    ChildProcess* spawned = nullptr;
    std::optional<QString> failure;
    bool disposeAfterFailure = false;
    try {
        log(QStringLiteral("Starting process from ") + path);
        const int g = ++generation_;
        inlineGate_.reset();
        std::unique_ptr<ChildProcess> owned = environment_.makeProcess();
        spawned = owned.get();
        // Subscribed before the start, so that no early line is missed.
        log(QStringLiteral("Setting up stdout subscription..."));
        std::vector<QMetaObject::Connection> connections;
        connections.push_back(connect(spawned, &ChildProcess::standardOutputLine, this,
                                      [this, g](const QString& line) { handleStdoutLine(g, line); }));
        connections.push_back(connect(spawned, &ChildProcess::standardOutputClosed, this, [this, g] {
            if (g == generation_) {
                log(QStringLiteral("stdout stream closed"));
            }
        }));
        log(QStringLiteral("stdout subscription set up"));
        log(QStringLiteral("Setting up stderr subscription..."));
        connections.push_back(connect(spawned, &ChildProcess::standardErrorLine, this,
                                      [this, g](const QString& line) { handleStderrLine(g, line); }));
        connections.push_back(connect(spawned, &ChildProcess::standardErrorClosed, this, [this, g] {
            if (g == generation_) {
                log(QStringLiteral("stderr stream closed"));
            }
        }));
        connections.push_back(connect(spawned, &ChildProcess::lineRefused, this, [this, g](bool standardError) {
            if (g == generation_) {
                log(QStringLiteral("%1 line over %2 bytes refused")
                        .arg(standardError ? QStringLiteral("stderr") : QStringLiteral("stdout"))
                        .arg(kChildLineLimit));
            }
        }));
        log(QStringLiteral("stderr subscription set up"));
        QStringList arguments;
        arguments << QStringLiteral("--parent-pid=") + QString::number(environment_.parentPid);
        const bool running = co_await spawned->start(path, arguments, QFileInfo(path).absolutePath());
        if (!running) {
            for (auto& connection : connections) {
                disconnect(connection);
            }
            throw std::runtime_error("could not start the CLI: " + spawned->errorString().toStdString());
        }
        const qint64 pid = spawned->processId();
        connect(spawned, &ChildProcess::exited, this,
                [this, spawned, pid, g](ProcessExit exit) { handleExit(spawned, pid, g, exit); });
        started_[pid] = std::move(owned);
        for (auto& connection : streamConnections_) {
            disconnect(connection);
        }
        streamConnections_ = std::move(connections);
        process_ = spawned;
        currentPid_ = pid;
        log(QStringLiteral("Process started with PID: %1 (generation %2)").arg(pid).arg(g));
        disconnectNotified_ = false;

        Completion<Json> ready;
        pendingReply_ = ready;
        std::optional<Json> answer;
        try {
            answer = co_await withTimeout(ready.wait(), 10'000, *clock_);
        } catch (const TimeoutError&) {
        }
        if (pendingReply_ && *pendingReply_ == ready) {
            pendingReply_.reset();
        }
        ready.complete(cliErrorReply("timeout"));
        if (process_ != spawned) {
            log(QStringLiteral("initialize(): PID %1 was disposed during startup — not taking over the bridge")
                    .arg(pid));
            if (started_.count(pid)) {
                spawned->kill();
            }
            co_return false;
        }
        if (!answer || jsonString(*answer, "status") != std::string("ready")) {
            debugLog(QStringLiteral("Did not receive ready message"));
            log(QStringLiteral("ERROR: Did not receive ready message"));
            co_await dispose();
            co_return false;
        }
        cliInfo_ = KestruneCliInfo::fromReady(*answer);
        log(QStringLiteral("CLI ready: ") + cliInfo_.toString());
        log(QStringLiteral("Waiting for CLI to be fully ready..."));
        co_await clock_->sleep(300);
        if (process_ != spawned) {
            log(QStringLiteral("initialize(): PID %1 was disposed while settling").arg(pid));
            co_return false;
        }
        log(QStringLiteral("CLI should be ready now"));
        debugLog(QStringLiteral("Initialized, version: ") + cliInfo_.version.value_or(QString()) +
                 QStringLiteral(", gitSha: ") + cliInfo_.gitSha.value_or(QStringLiteral("unknown")));
        isInitialized_ = true;
        restartRecommended_ = false;
        needsReconfiguration_ = true;
        vasRecreatedAt_ = nowMs();
        startHeartbeat();
        killOrphanedProcesses(QStringLiteral("CLI generation %1 is up").arg(g));
        co_return true;
    } catch (...) {
        failure = exceptionText(std::current_exception());
        disposeAfterFailure = spawned == nullptr || process_ == spawned || process_ == nullptr;
    }
    log(QStringLiteral("ERROR: Failed to initialize: ") + *failure);
    if (disposeAfterFailure) {
        co_await dispose();
    } else if (spawned) {
        spawned->kill();
    }
    co_return false;
}

void KestruneCliBridge::handleExit(ChildProcess* process, qint64 pid, int generation, ProcessExit exit)
{
    auto owned = started_.find(pid);
    if (owned != started_.end() && owned->second.get() == process) {
        // Released once its signal handlers are done.
        owned->second.release()->deleteLater();
        started_.erase(owned);
    }
    debugLog(QStringLiteral("Process %1 exited with code: %2").arg(pid).arg(exit.exitCode));
    if (generation != generation_ || process_ != process) {
        log(QStringLiteral("Exit callback: ignoring exit for old PID %1 (currentPid: %2)")
                .arg(pid)
                .arg(pidText(currentPid_)));
        return;
    }
    log(QStringLiteral("Exit callback: clearing state for PID %1").arg(pid));
    isInitialized_ = false;
    commandInProgress_ = false;
    currentPid_.reset();
    process_ = nullptr;
    completePending(cliErrorReply("process_died", QStringLiteral("CLI process exited")));
    if (onProcessDied) {
        try {
            onProcessDied();
        } catch (...) {
            debugLog(QStringLiteral("onProcessDied callback threw: ") + exceptionText(std::current_exception()));
        }
    }
}

QCoro::Task<bool> KestruneCliBridge::ensureReadyNow(bool forFeedback)
{
    if (forFeedback) {
        if (!isRestarting_ && !teardownInFlight_) {
            co_return isInitialized();
        }
        log(QStringLiteral("Feedback dropped: CLI ") +
            (isRestarting_ ? QStringLiteral("restarting (") + restartReason_.value_or(QString()) + QLatin1Char(')')
                           : QStringLiteral("shutting down")));
        co_return false;
    }
    if (!restartInFlight_) {
        if (isInitialized()) {
            co_return true;
        }
        co_return co_await initialize();
    }
    log(QStringLiteral("ensureReady: waiting for the restart in progress (") + restartReason_.value_or(QString()) +
        QLatin1Char(')'));
    auto running = *restartInFlight_;
    bool result = false;
    bool timedOut = false;
    try {
        result = co_await withTimeout(running.wait(), 30'000, *clock_);
    } catch (const TimeoutError&) {
        timedOut = true;
    }
    co_return timedOut ? isInitialized() : result;
}

void KestruneCliBridge::startHeartbeat()
{
    heartbeatTimer_ = clock_->repeating(60'000, [this] { runOwned(heartbeatTick(), QStringLiteral("Heartbeat")); });
}

QCoro::Task<> KestruneCliBridge::heartbeatTick()
{
    if (!isInitialized() || isRestarting_) {
        co_return;
    }
    if (commandInProgress_) {
        const qint64 seconds = commandStartedAt_ ? (nowMs() - *commandStartedAt_) / 1000 : 0;
        if (seconds > 120) {
            log(QStringLiteral("Heartbeat: command stuck for %1s — force-clearing mutex and scheduling restart")
                    .arg(seconds));
            commandInProgress_ = false;
            completePending(cliErrorReply("stuck", QStringLiteral("Command stuck for %1s").arg(seconds)));
            restartRecommended_ = true;
        }
        co_return;
    }
    const Json reply = co_await sendCommand(cliCommand("heartbeat"), 5'000);
    if (jsonString(reply, "status") != std::string("ok")) {
        log(QStringLiteral("Heartbeat failed: ") +
            QString::fromStdString(jsonString(reply, "error", jsonString(reply, "message", "unknown"))));
        co_return;
    }
    const bool recommend = jsonBool(reply, "restartRecommended") == true;
    QString line = QStringLiteral("Heartbeat: uptime=%1h, mem=%2MB, restart=%3")
                       .arg(jsonNumber(reply, "uptimeHours", 0.0), 0, 'f', 1)
                       .arg(jsonNumber(reply, "memoryMB", 0.0), 0, 'f', 1)
                       .arg(flagText(recommend));
    if (reply.contains("ltpkNvmWrites")) {
        line += QStringLiteral(", ltpkNvmWrites=%1, ltpkNvmSkips=%2")
                    .arg(QString::fromStdString(toText(reply["ltpkNvmWrites"])))
                    .arg(reply.contains("ltpkNvmSkips") ? QString::fromStdString(toText(reply["ltpkNvmSkips"]))
                                                        : QStringLiteral("?"));
        if (jsonBool(reply, "ltpkSelfHealed") == true) {
            line += QStringLiteral(", LTPK self-heal write done");
        }
    }
    if (jsonBool(reply, "parked") == true) {
        line += QStringLiteral(", parked");
    }
    log(line);
    if (recommend && !restartRecommended_) {
        restartRecommended_ = true;
        log(QStringLiteral("CLI recommends restart — will restart between polling cycles"));
    }
}

QCoro::Task<bool> KestruneCliBridge::runRestart(QString reason, std::function<QCoro::Task<bool>()> body)
{
    Completion<bool> mine;
    restartInFlight_ = mine;
    restartReason_ = reason;
    isRestarting_ = true;
    inlineGate_.reset();
    bool result = false;
    try {
        result = co_await body();
    } catch (...) {
        log(QStringLiteral("Restart (") + reason + QStringLiteral(") failed with an exception: ") +
            exceptionText(std::current_exception()));
        result = false;
    }
    isRestarting_ = false;
    restartReason_.reset();
    if (restartInFlight_ && *restartInFlight_ == mine) {
        restartInFlight_.reset();
    }
    mine.complete(result);
    if (!result) {
        killOrphanedProcesses(QStringLiteral("restart failed: ") + reason);
    }
    co_return result;
}

QCoro::Task<bool> KestruneCliBridge::forceReinitializeNow(QString reason)
{
    if (restartInFlight_) {
        log(QStringLiteral("Reinitialization requested (") + reason +
            QStringLiteral(") while a restart is in progress (") + restartReason_.value_or(QString()) +
            QStringLiteral(") — joining it"));
        auto running = *restartInFlight_;
        co_return co_await running.wait();
    }
    auto body = [this] { return reinitialize(); };
    QCoro::Task<bool> restarting = runRestart(reason, body);
    const bool restarted = co_await std::move(restarting);
    co_return restarted;
}

QCoro::Task<bool> KestruneCliBridge::gracefulRestartNow(QString reason)
{
    if (restartInFlight_) {
        log(QStringLiteral("Graceful restart requested (") + reason +
            QStringLiteral(") while a restart is in progress (") + restartReason_.value_or(QString()) +
            QStringLiteral(") — joining it"));
        auto running = *restartInFlight_;
        co_return co_await running.wait();
    }
    // A named body and task: GCC 12 destroys temporaries of a co_await expression twice, and this lambda holds a
    // QString.
    std::function<QCoro::Task<bool>()> body = [this, reason]() -> QCoro::Task<bool> {
        if (commandInProgress_) {
            log(QStringLiteral("Graceful restart: command in progress, waiting up to 4s to avoid scan loss"));
            const qint64 start = nowMs();
            while (commandInProgress_ && nowMs() - start < 4'000) {
                co_await clock_->sleep(100);
            }
            const qint64 waited = nowMs() - start;
            log(commandInProgress_
                    ? QStringLiteral("Graceful restart: command still in flight after %1ms — proceeding (may lose "
                                     "in-flight scan)")
                          .arg(waited)
                    : QStringLiteral("Graceful restart: in-flight command completed after %1ms").arg(waited));
        }
        log(QStringLiteral("Graceful restart initiated (reason: ") + reason + QLatin1Char(')'));
        restartRecommended_ = false;
        heartbeatTimer_.cancel();
        const bool ok = co_await reinitialize();
        if (ok) {
            log(QStringLiteral("Graceful restart completed successfully (") + reason + QLatin1Char(')'));
            startHeartbeat();
        } else {
            log(QStringLiteral("Graceful restart failed (") + reason + QLatin1Char(')'));
        }
        co_return ok;
    };
    QCoro::Task<bool> restart = runRestart(reason, std::move(body));
    co_return co_await restart;
}

QCoro::Task<bool> KestruneCliBridge::reinitialize()
{
    log(QStringLiteral("Force reinitializing..."));
    consecutiveTimeouts_ = 0;
    vasBusyCount_ = 0;
    busyCount_ = 0;
    consecutiveReadFailures_ = 0;
    commandInProgress_ = false;
    needsReconfiguration_ = false;
    listingReaders_ = false;
    disconnectNotified_ = false;
    vasRecreatedAt_.reset();
    co_await dispose();
    co_await clock_->sleep(500);
    const bool ok = co_await initializeAs(true);
    if (ok) {
        needsReconfiguration_ = true;
        log(QStringLiteral("Force reinitialization successful"));
        debugLog(QStringLiteral("Marked for VAS reconfiguration"));
    } else {
        log(QStringLiteral("ERROR: Force reinitialization failed"));
    }
    co_return ok;
}

bool KestruneCliBridge::inlineRestartAllowed(const QString& reason)
{
    std::optional<QString> veto;
    if (scanVeto) {
        try {
            veto = scanVeto();
        } catch (...) {
            veto.reset();
        }
    }
    const InlineRestartVerdict verdict = inlineGate_.check(reason, veto);
    if (verdict == InlineRestartVerdict::deferred) {
        log(QStringLiteral("Inline restart deferred: ") + *veto + QStringLiteral(" (reason=") + reason +
            QLatin1Char(')'));
    }
    return verdict == InlineRestartVerdict::run;
}

void KestruneCliBridge::killOrphanedProcesses(const QString& why)
{
    for (auto it = started_.begin(); it != started_.end();) {
        if (process_ && it->second.get() == process_) {
            ++it;
            continue;
        }
        log(QStringLiteral("Killing orphaned CLI PID %1 (").arg(it->first) + why + QLatin1Char(')'));
        // Ended through its own handle: a bare id could name an unrelated process by now.
        ChildProcess* orphan = it->second.release();
        orphan->disconnect(this);
        orphan->kill();
        orphan->deleteLater();
        it = started_.erase(it);
    }
}

QCoro::Task<> KestruneCliBridge::disposeNow()
{
    if (teardownInFlight_) {
        log(QStringLiteral("dispose() called while a teardown is in progress — joining it"));
        auto running = *teardownInFlight_;
        co_await running.wait();
        co_return;
    }
    Completion<void> mine;
    teardownInFlight_ = mine;
    try {
        co_await disposeCurrent();
    } catch (...) {
        log(QStringLiteral("dispose: failed: ") + exceptionText(std::current_exception()));
    }
    if (teardownInFlight_ && *teardownInFlight_ == mine) {
        teardownInFlight_.reset();
    }
    mine.complete();
}

QCoro::Task<> KestruneCliBridge::disposeCurrent()
{
    QPointer<ChildProcess> process = process_;
    const std::optional<qint64> pid = process ? std::optional<qint64>(process->processId()) : std::nullopt;
    log(QStringLiteral("dispose() called, process PID: ") + pidText(pid) + QStringLiteral(", currentPid: ") +
        pidText(currentPid_) + QStringLiteral(", targetPid: null, generation: ") + QString::number(generation_));
    heartbeatTimer_.cancel();
    isInitialized_ = false;
    commandInProgress_ = false;
    currentCommand_.reset();
    if (process_ == process.data()) {
        process_ = nullptr;
        currentPid_.reset();
    }
    if (initInFlight_) {
        initInFlight_->complete(false);
        initInFlight_.reset();
    }
    if (pendingReply_) {
        log(QStringLiteral("dispose: completing pending response with error"));
        pendingReply_->complete(cliErrorReply("disposed", QStringLiteral("Bridge was disposed")));
        pendingReply_.reset();
    }
    if (probeInFlight_) {
        probeInFlight_->complete(cliErrorReply("disposed"));
        probeInFlight_.reset();
    }
    fireAndForgetPending_ = 0;
    if (process) {
        log(QStringLiteral("dispose: sending quit command to PID ") + pidText(pid));
        if (stdinLock_ && !stdinLock_->isCompleted()) {
            auto lock = *stdinLock_;
            bool timedOut = false;
            try {
                co_await withTimeout(lock.wait(), 500, *clock_);
            } catch (const TimeoutError&) {
                timedOut = true;
            }
            if (timedOut) {
                log(QStringLiteral("dispose: stdin lock held by another writer — breaking lock to send quit"));
                releaseStdinLock(lock);
            }
        }
        if (process && process->writeLine(QStringLiteral("{\"cmd\":\"quit\"}"))) {
            const bool flushed = co_await process->flush(500);
            if (!flushed) {
                log(QStringLiteral("dispose: stdin.flush timed out — CLI likely frozen, proceeding to kill"));
            }
            co_await clock_->sleep(500);
        } else {
            log(QStringLiteral("dispose: error sending quit: the process does not take input"));
        }
    }
    if (stdinLock_) {
        releaseStdinLock(*stdinLock_);
    }
    if (process && process->isRunning()) {
        // The tool and what it started are asked to end, and killed once the grace period is over.
        log(QStringLiteral("dispose: terminating process group of ") + pidText(pid));
        process->terminate();
        bool exited = co_await process->waitForExit(kTerminateGraceMs);
        if (!exited && process) {
            log(QStringLiteral("dispose: still running %1 ms after terminate — killing process group of ")
                    .arg(kTerminateGraceMs) +
                pidText(pid));
        }
        if (process) {
            // Also when the tool itself has gone: what it started may have ignored the request.
            process->kill();
        }
        if (!exited && process) {
            exited = co_await process->waitForExit(3'000);
        }
        if (!exited) {
            log(QStringLiteral("dispose: process did not exit within 3s after kill (orphaned, non-fatal)"));
        }
    } else if (process) {
        process->kill();
    }
    log(QStringLiteral("dispose: canceling subscriptions"));
    if (process_ == nullptr) {
        for (auto& connection : streamConnections_) {
            disconnect(connection);
        }
        streamConnections_.clear();
    }
    log(QStringLiteral("dispose: complete"));
}

} // namespace merovin
