/*
 * Keeps one CLI child process running for the reader: starts it, waits for its ready answer,
 * restarts it on trouble and shuts it down. A restart disposes the old process, pauses and
 * initializes a new one. Overlapping callers do not repeat work in flight but wait on one of three
 * shared completions, for an init, a restart or a teardown. process_ points to the current
 * process, while started_ owns the adopted ones until they exit or are cleaned up. generation_
 * rises with each start attempt, so that late output and exits of an older process can be told
 * apart.
 */
#include "app/services/reader/kestrune_cli_supervisor.h"

#include "app/services/reader/cli_commands.h"
#include "app/services/reader/cli_executable_locator.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"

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

KestruneCliSupervisor::KestruneCliSupervisor(const KestruneCliEnvironment& environment, Clock& clock, BridgeLog& log,
                                             KestruneCliDiagnostics& diagnostics, TaskScope& tasks, Hooks hooks,
                                             Resets resets)
    : environment_(environment), clock_(clock), log_(log), diagnostics_(diagnostics), tasks_(tasks), hooks_(hooks),
      resets_(std::move(resets)),
      channel_(clock, log, *this, [&diagnostics](const Json& reply) { diagnostics.handleReply(reply); }),
      heartbeat_(clock, log, channel_, tasks, [this] { return isInitialized() && !isRestarting_; })
{
}

// For application exit, with blocking waits instead of coroutines. Each process in started_, older
// ones included, is sent quit and gets its own grace period, so two tools can hold up the exit for
// two periods.
void KestruneCliSupervisor::endToolsNow()
{
    heartbeat_.stop();
    isInitialized_ = false;
    for (auto& [pid, process] : started_) {
        // Disconnected first: an exit signal during the wait would run handleExit(), which erases
        // from started_ while this loop walks it.
        process->disconnect(this);
        process->writeLine(QStringLiteral("{\"cmd\":\"quit\"}"));
        if (!process->endNow(static_cast<int>(kExitGraceMs))) {
            log(QStringLiteral("Tool PID %1 did not end with the application").arg(pid));
        }
    }
}

// Stops at once, without a quit command or grace period. Callers waiting for an init are answered
// with false, so their coroutines can finish.
void KestruneCliSupervisor::endNow()
{
    // Waits still pending end here, while the parts are alive, so no frame is left suspended.
    heartbeat_.stop();
    for (auto& connection : streamConnections_) {
        disconnect(connection);
    }
    for (auto& [pid, process] : started_) {
        process->disconnect(this);
        process->kill();
    }
    if (auto init = std::exchange(initInFlight_, std::nullopt)) {
        init->complete(false);
    }
    channel_.endWaits();
}

// Can hold more than the current process: an older one stays listed until its exit is handled or
// it is killed as an orphan.
QList<qint64> KestruneCliSupervisor::startedPids() const
{
    QList<qint64> pids;
    for (const auto& [pid, process] : started_) {
        pids << pid;
    }
    return pids;
}

void KestruneCliSupervisor::runOwned(QCoro::Task<> task, QString what)
{
    // A task started without waiting belongs to the owner's tasks (it ends when the owner goes): a failure goes to
    // the log.
    auto logged = [this](QCoro::Task<> running, QString name) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (const std::exception&) {
            log(name + QStringLiteral(" failed: ") + exceptionText(std::current_exception()));
        }
    };
    tasks_.start([logged, task = std::move(task), what]() mutable { return logged(std::move(task), what); });
}

// Queued, so the restart begins from the event loop and not inside the caller. The call is bound
// to this object and is dropped if the supervisor is destroyed first.
void KestruneCliSupervisor::restartSoon(QString reason)
{
    QMetaObject::invokeMethod(
        this,
        [this, reason] {
            // Supervisor and reason are parameters, not captures: a coroutine copies its
            // parameters into its frame, while captures live in the lambda object, which is gone
            // once this function returns.
            auto restart = [](KestruneCliSupervisor* supervisor, QString why) -> QCoro::Task<> {
                co_await supervisor->forceReinitialize(why);
            };
            runOwned(restart(this, reason), QStringLiteral("Restart after command trouble"));
        },
        Qt::QueuedConnection);
}

// Like restartSoon(), but the request holds only for the process it was made about. Made at
// generation 4, it lapses if generation 5 has begun by the time the event loop gets to it.
void KestruneCliSupervisor::restartSoonUnlessChanged(QString reason)
{
    QMetaObject::invokeMethod(
        this,
        [this, reason, generation = generation_] {
            if (generation == generation_ && isInitialized() && !isRestarting_ && inlineRestartAllowed(reason)) {
                tasks_.start([this, reason] { return forceReinitialize(reason); });
            }
        },
        Qt::QueuedConnection);
}

void KestruneCliSupervisor::dropDeferredRestart()
{
    if (const auto reason = inlineGate_.cliAnsweredNormally()) {
        log(QStringLiteral("Deferred restart dropped: the CLI answers normally again (was: ") + *reason +
            QLatin1Char(')'));
    }
}

QCoro::Task<bool> KestruneCliSupervisor::initialize()
{
    co_return co_await initializeAs(false);
}

// Returns true at once when the bridge is up. Otherwise the order is: wait for a restart, then for
// a teardown, then for another init, and only then spawn. reinitialize() passes restart as true,
// because it runs inside the restart.
QCoro::Task<bool> KestruneCliSupervisor::initializeAs(bool restart)
{
    log(QStringLiteral("initialize() called, _isInitialized=") + flagText(isInitialized_) +
        (restart ? QStringLiteral(" (restart)") : QString()));
    if (isInitialized()) {
        co_return true;
    }
    // The restart's own call must skip this wait: the completion is answered after that call
    // returns, so it would block itself for the full 30 s.
    if (!restart && restartInFlight_) {
        log(QStringLiteral("initialize() — restart in progress (") + restartReason_.value_or(QString()) +
            QStringLiteral("), waiting for it instead of spawning a second CLI"));
        // A local copy, because the member is reset when the restart ends; the copy still refers
        // to the same completion.
        auto running = *restartInFlight_;
        bool timedOut = false;
        bool result = false;
        try {
            result = co_await withTimeout(running.wait(), 30'000, clock_);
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
        // After 10 s the start goes ahead regardless. The waits in disposeCurrent() add up to 6.5
        // s, so a teardown normally ends before that.
        try {
            co_await withTimeout(teardown.wait(), 10'000, clock_);
        } catch (const TimeoutError&) {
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
            result = co_await withTimeout(running.wait(), 15'000, clock_);
        } catch (const TimeoutError&) {
            timedOut = true;
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
            failed = true;
        }
        if (failed) {
            co_return false;
        }
        if (!timedOut) {
            co_return result;
        }
        log(QStringLiteral("initialize() concurrent-init wait timed out — abandoning lock and proceeding fresh"));
        // Releases the others waiting on the stuck init with false. The member is reset only if it
        // still holds that init, as another caller may have put a new one there during the wait.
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
        if (isCancellation(std::current_exception())) {
            mine.complete(false);
            if (initInFlight_ && *initInFlight_ == mine) {
                initInFlight_.reset();
            }
            throw;
        }
        // Held back until the completion is answered and the member cleared: waiters get false,
        // this caller gets the exception.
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

// Replaces the current process, starts the tool and waits for its ready answer. After each wait
// process_ is compared with the process started here, since dispose() or handleExit() may have
// cleared it meanwhile. Failures come back as false; cancellation is thrown on.
QCoro::Task<bool> KestruneCliSupervisor::spawnAndHandshake()
{
    if (process_) {
        process_->kill();
        process_ = nullptr;
        currentPid_.reset();
    }
    isInitialized_ = false;
    channel_.resetForNewProcess();
    resets_.newProcess();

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
        // Raised before the streams are connected, so output of earlier processes is stale by its
        // number from here on, although their connections are dropped further down, after a
        // successful start.
        const int g = ++generation_;
        inlineGate_.reset();
        std::unique_ptr<ChildProcess> owned = environment_.makeProcess();
        spawned = owned.get();
        // Subscribed before the start, so that no early line is missed.
        std::vector<QMetaObject::Connection> connections;
        connectStreams(spawned, g, connections);
        QStringList arguments;
        arguments << QStringLiteral("--parent-pid=") + QString::number(environment_.parentPid);
        const bool running = co_await spawned->start(path, arguments, QFileInfo(path).absolutePath());
        if (!running) {
            for (auto& connection : connections) {
                disconnect(connection);
            }
            throw Error({"reader", "start-failed"}, "could not start the CLI: " + spawned->errorString().toStdString());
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
        diagnostics_.rearmDisconnectNotice();

        QCoro::Task<std::optional<Json>> waiting = channel_.awaitFirstReply(10'000);
        const std::optional<Json> answer = co_await std::move(waiting);
        if (process_ != spawned) {
            log(QStringLiteral("initialize(): PID %1 was disposed during startup — not taking over the bridge")
                    .arg(pid));
            // handleExit() may already have scheduled the object for deletion; the entry in
            // started_ tells whether the pointer can still be used.
            if (started_.count(pid)) {
                spawned->kill();
            }
            co_return false;
        }
        if (!answer || jsonString(*answer, "status") != std::string("ready")) {
            traceBridge(QStringLiteral("Did not receive ready message"));
            log(QStringLiteral("ERROR: Did not receive ready message"));
            co_await dispose();
            co_return false;
        }
        cliInfo_ = KestruneCliInfo::fromReady(*answer);
        log(QStringLiteral("CLI ready: ") + cliInfo_.toString());
        log(QStringLiteral("Waiting for CLI to be fully ready..."));
        // The tool gets 300 ms to settle before commands are let through. It may be disposed or
        // exit in that time, hence the second check below.
        co_await clock_.sleep(300);
        if (process_ != spawned) {
            log(QStringLiteral("initialize(): PID %1 was disposed while settling").arg(pid));
            co_return false;
        }
        log(QStringLiteral("CLI should be ready now"));
        traceBridge(QStringLiteral("Initialized, version: ") + cliInfo_.version.value_or(QString()) +
                    QStringLiteral(", gitSha: ") + cliInfo_.gitSha.value_or(QStringLiteral("unknown")));
        // Set after the last check, so callers do not see the bridge as up while the start can
        // still be given up. The new process is then marked for configuration.
        isInitialized_ = true;
        heartbeat_.forgetRecommendation();
        needsReconfiguration_ = true;
        channel_.noteVasRecreated();
        heartbeat_.start();
        killOrphanedProcesses(QStringLiteral("CLI generation %1 is up").arg(g));
        co_return true;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        // C++ does not allow co_await in a catch handler, so the text and the decision are saved
        // here and the teardown runs below.
        failure = exceptionText(std::current_exception());
        // dispose() acts on process_, so it fits when that is this process or empty. If another
        // process has taken its place, dispose() would end that one instead.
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

// Ties the stream signals to generation g and hands the connections back, so the caller can drop
// them if the start fails.
void KestruneCliSupervisor::connectStreams(ChildProcess* process, int g,
                                           std::vector<QMetaObject::Connection>& connections)
{
    log(QStringLiteral("Setting up stdout subscription..."));
    connections.push_back(connect(process, &ChildProcess::standardOutputLine, this, [this, g](const QString& line) {
        // A late line from generation 3 must not reach the channel once generation 4 is starting,
        // where it could pass for an answer of the new process.
        if (g != generation_) {
            traceBridge(QStringLiteral("ignoring stdout of CLI generation %1: ").arg(g) + line);
            return;
        }
        channel_.handleStdoutLine(line);
    }));
    connections.push_back(connect(process, &ChildProcess::standardOutputClosed, this, [this, g] {
        if (g == generation_) {
            log(QStringLiteral("stdout stream closed"));
        }
    }));
    log(QStringLiteral("stdout subscription set up"));
    log(QStringLiteral("Setting up stderr subscription..."));
    connections.push_back(connect(process, &ChildProcess::standardErrorLine, this, [this, g](const QString& line) {
        if (g != generation_) {
            traceBridge(QStringLiteral("stderr of CLI generation %1: ").arg(g) + line);
            return;
        }
        diagnostics_.handleStderrLine(line);
    }));
    connections.push_back(connect(process, &ChildProcess::standardErrorClosed, this, [this, g] {
        if (g == generation_) {
            log(QStringLiteral("stderr stream closed"));
        }
    }));
    connections.push_back(connect(process, &ChildProcess::lineRefused, this, [this, g](bool standardError) {
        if (g == generation_) {
            log(QStringLiteral("%1 line over %2 bytes refused")
                    .arg(standardError ? QStringLiteral("stderr") : QStringLiteral("stdout"))
                    .arg(kChildLineLimit));
        }
    }));
    log(QStringLiteral("stderr subscription set up"));
}

// Gives up the process object, then decides whether the exit concerns the bridge. disposeCurrent()
// clears process_ before it asks the tool to quit, so an intended exit stops at the generation
// check; the error reply and onProcessDied are for a process that ended unasked.
void KestruneCliSupervisor::handleExit(ChildProcess* process, qint64 pid, int generation, ProcessExit exit)
{
    auto owned = started_.find(pid);
    // Both id and pointer must match, because the system can give the id of an ended process to a
    // newer one.
    if (owned != started_.end() && owned->second.get() == process) {
        // Released once its signal handlers are done.
        owned->second.release()->deleteLater();
        started_.erase(owned);
    }
    traceBridge(QStringLiteral("Process %1 exited with code: %2").arg(pid).arg(exit.exitCode));
    if (generation != generation_ || process_ != process) {
        log(QStringLiteral("Exit callback: ignoring exit for old PID %1 (currentPid: %2)")
                .arg(pid)
                .arg(pidText(currentPid_)));
        return;
    }
    log(QStringLiteral("Exit callback: clearing state for PID %1").arg(pid));
    // Cleared before the channel and the hook are called, so code they run already finds the
    // bridge down.
    isInitialized_ = false;
    currentPid_.reset();
    process_ = nullptr;
    channel_.release(cliErrorReply("process_died", QStringLiteral("CLI process exited")));
    if (hooks_.onProcessDied && *hooks_.onProcessDied) {
        try {
            (*hooks_.onProcessDied)();
        } catch (...) {
            // Synchronous: no await in its try.
            traceBridge(QStringLiteral("onProcessDied callback threw: ") + exceptionText(std::current_exception()));
        }
    }
}

// With forFeedback nothing is waited for or started: the answer is false during a restart or
// teardown, else the current state. Other callers wait up to 30 s for a restart in flight, or
// start the tool when it is not up.
QCoro::Task<bool> KestruneCliSupervisor::ensureReady(bool forFeedback)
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
        result = co_await withTimeout(running.wait(), 30'000, clock_);
    } catch (const TimeoutError&) {
        timedOut = true;
    }
    co_return timedOut ? isInitialized() : result;
}

// Marks a restart as in flight while body runs, so later callers can join it. The caller must have
// checked restartInFlight_ first, as it is overwritten here.
QCoro::Task<bool> KestruneCliSupervisor::runRestart(QString reason, std::function<QCoro::Task<bool>()> body)
{
    Completion<bool> mine;
    restartInFlight_ = mine;
    restartReason_ = reason;
    isRestarting_ = true;
    inlineGate_.reset();
    bool result = false;
    std::exception_ptr cancellation;
    try {
        result = co_await body();
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            cancellation = std::current_exception();
        } else {
            log(QStringLiteral("Restart (") + reason + QStringLiteral(") failed with an exception: ") +
                exceptionText(std::current_exception()));
        }
        result = false;
    }
    // Flags and member are cleared before the completion is answered, so a resumed waiter that
    // asks for another restart does not join the finished one.
    isRestarting_ = false;
    restartReason_.reset();
    if (restartInFlight_ && *restartInFlight_ == mine) {
        restartInFlight_.reset();
    }
    mine.complete(result);
    if (cancellation) {
        std::rethrow_exception(cancellation);
    }
    if (!result) {
        // Without a current process this ends everything left in started_. A cancelled restart has
        // already left above and skips it.
        killOrphanedProcesses(QStringLiteral("restart failed: ") + reason);
    }
    co_return result;
}

// Restarts without waiting for a running command. With a restart already in flight, its result is
// shared and the new reason is merely logged.
QCoro::Task<bool> KestruneCliSupervisor::forceReinitialize(QString reason)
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

// Gives a running command up to 4 s to finish first. That wait is part of the body, so the restart
// already counts as in flight and ensureReady() holds new callers back. By the limits used here, a
// successful restart takes at most about 4 + 6.5 + 0.5 + 10 + 0.3 = 21.3 s plus the start of the
// process, against the 30 s its waiters allow.
QCoro::Task<bool> KestruneCliSupervisor::gracefulRestart(QString reason)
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
        if (channel_.commandInProgress()) {
            log(QStringLiteral("Graceful restart: command in progress, waiting up to 4s to avoid scan loss"));
            const qint64 start = nowMs();
            const bool freed = co_await channel_.waitUntilFree(4'000);
            const qint64 waited = nowMs() - start;
            log(!freed ? QStringLiteral("Graceful restart: command still in flight after %1ms — proceeding (may lose "
                                        "in-flight scan)")
                             .arg(waited)
                       : QStringLiteral("Graceful restart: in-flight command completed after %1ms").arg(waited));
        }
        log(QStringLiteral("Graceful restart initiated (reason: ") + reason + QLatin1Char(')'));
        heartbeat_.forgetRecommendation();
        heartbeat_.stop();
        const bool ok = co_await reinitialize();
        if (ok) {
            log(QStringLiteral("Graceful restart completed successfully (") + reason + QLatin1Char(')'));
            heartbeat_.start();
        } else {
            log(QStringLiteral("Graceful restart failed (") + reason + QLatin1Char(')'));
        }
        co_return ok;
    };
    QCoro::Task<bool> restart = runRestart(reason, std::move(body));
    co_return co_await restart;
}

// Clears the bridge's state, ends the old process, pauses 500 ms and starts a new one. It belongs
// inside runRestart(): the true passed to initializeAs() skips the wait for the restart that this
// call is part of.
QCoro::Task<bool> KestruneCliSupervisor::reinitialize()
{
    log(QStringLiteral("Force reinitializing..."));
    channel_.resetForRestart();
    needsReconfiguration_ = false;
    diagnostics_.rearmDisconnectNotice();
    resets_.restart();
    co_await dispose();
    co_await clock_.sleep(500);
    const bool ok = co_await initializeAs(true);
    if (ok) {
        needsReconfiguration_ = true;
        log(QStringLiteral("Force reinitialization successful"));
        traceBridge(QStringLiteral("Marked for VAS reconfiguration"));
    } else {
        log(QStringLiteral("ERROR: Force reinitialization failed"));
    }
    co_return ok;
}

// Asks the scan veto first and passes it to the gate, which decides. A missing hook, or one that
// throws, counts as no veto, so a failing hook cannot hold back a restart.
bool KestruneCliSupervisor::inlineRestartAllowed(const QString& reason)
{
    std::optional<QString> veto;
    if (hooks_.scanVeto && *hooks_.scanVeto) {
        try {
            veto = (*hooks_.scanVeto)();
        } catch (...) {
            // Synchronous: no await in its try.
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

// Spares the current process; when process_ is empty, all processes in started_ are ended.
void KestruneCliSupervisor::killOrphanedProcesses(const QString& why)
{
    for (auto it = started_.begin(); it != started_.end();) {
        if (process_ && it->second.get() == process_) {
            ++it;
            continue;
        }
        log(QStringLiteral("Killing orphaned CLI PID %1 (").arg(it->first) + why + QLatin1Char(')'));
        // Ended through its own handle: a bare id could name an unrelated process by now.
        ChildProcess* orphan = it->second.release();
        // Once disconnected, handleExit() no longer runs for this process, so the release, delayed
        // deletion and erase it would do happen here.
        orphan->disconnect(this);
        orphan->kill();
        orphan->deleteLater();
        it = started_.erase(it);
    }
}

// Overlapping calls share one teardown. Errors are logged and not passed on, so callers continue
// after a failed teardown too; cancellation is rethrown once the waiters are released.
QCoro::Task<> KestruneCliSupervisor::dispose()
{
    if (teardownInFlight_) {
        log(QStringLiteral("dispose() called while a teardown is in progress — joining it"));
        auto running = *teardownInFlight_;
        co_await running.wait();
        co_return;
    }
    Completion<void> mine;
    teardownInFlight_ = mine;
    std::exception_ptr cancellation;
    try {
        co_await disposeCurrent();
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            cancellation = std::current_exception();
        } else {
            log(QStringLiteral("dispose: failed: ") + exceptionText(std::current_exception()));
        }
    }
    if (teardownInFlight_ && *teardownInFlight_ == mine) {
        teardownInFlight_.reset();
    }
    mine.complete();
    if (cancellation) {
        std::rethrow_exception(cancellation);
    }
}

// Asks the tool to quit, then terminates it, then kills it. The waits are limited to 500 + 500 +
// 500 + 2000 + 3000 ms, 6.5 s in all.
QCoro::Task<> KestruneCliSupervisor::disposeCurrent()
{
    // A QPointer turns null when its object is deleted, which handleExit() can bring about during
    // the awaits below; hence the repeated checks.
    QPointer<ChildProcess> process = process_;
    const std::optional<qint64> pid = process ? std::optional<qint64>(process->processId()) : std::nullopt;
    log(QStringLiteral("dispose() called, process PID: ") + pidText(pid) + QStringLiteral(", currentPid: ") +
        pidText(currentPid_) + QStringLiteral(", targetPid: null, generation: ") + QString::number(generation_));
    heartbeat_.stop();
    isInitialized_ = false;
    channel_.endCommand();
    // Emptied before the first await: handleExit() then treats the coming exit as expected, and a
    // start still waiting for its ready answer notices that it was disposed.
    if (process_ == process.data()) {
        process_ = nullptr;
        currentPid_.reset();
    }
    // Releases callers that wait for a start which is being torn down here.
    if (initInFlight_) {
        initInFlight_->complete(false);
        initInFlight_.reset();
    }
    channel_.close();
    if (process) {
        log(QStringLiteral("dispose: sending quit command to PID ") + pidText(pid));
        // Quit goes straight to the process, not through the channel, so a write still under way
        // first gets up to 500 ms to end.
        co_await channel_.waitForWriter(500);
        if (process && process->writeLine(QStringLiteral("{\"cmd\":\"quit\"}"))) {
            const bool flushed = co_await process->flush(500);
            if (!flushed) {
                log(QStringLiteral("dispose: stdin.flush timed out — CLI likely frozen, proceeding to kill"));
            }
            // Time for the tool to end by itself; if it does, the terminate step below is skipped.
            co_await clock_.sleep(500);
        } else {
            log(QStringLiteral("dispose: error sending quit: the process does not take input"));
        }
    }
    channel_.releaseWriter();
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
        // The tool itself has ended; the kill is for what it may have left running in its group.
        process->kill();
    }
    log(QStringLiteral("dispose: canceling subscriptions"));
    // If a new process was adopted during the awaits, the connections belong to it and must stay.
    if (process_ == nullptr) {
        for (auto& connection : streamConnections_) {
            disconnect(connection);
        }
        streamConnections_.clear();
    }
    log(QStringLiteral("dispose: complete"));
}

} // namespace merovin
