#pragma once

#include "app/services/reader/bridge_log.h"
#include "app/services/reader/inline_restart_gate.h"
#include "app/services/reader/kestrune_cli_channel.h"
#include "app/services/reader/kestrune_cli_channel_host.h"
#include "app/services/reader/kestrune_cli_diagnostics.h"
#include "app/services/reader/kestrune_cli_environment.h"
#include "app/services/reader/kestrune_cli_heartbeat.h"
#include "app/services/reader/kestrune_cli_info.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "platform/process/child_process.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

// The tool's process over its run: finds and starts it, takes its ready line, feeds its output to its command
// channel (which hands every reply on to the diagnostics) and its standard error to the diagnostics, keeps its
// heartbeat, restarts it (one restart at a time, in-line ones behind the scan veto) and ends it and every
// process it left. What it starts on its own runs in the owner's `tasks`. UI thread only.
class KestruneCliSupervisor : public QObject, public KestruneCliChannelHost {
public:
    // The owner's hooks, read when called (either may be empty).
    struct Hooks {
        const std::function<void()>* onProcessDied = nullptr;
        const std::function<std::optional<QString>()>* scanVeto = nullptr;
    };
    // What the other parts forget when a new process starts, and when the tool is restarted.
    struct Resets {
        std::function<void()> newProcess;
        std::function<void()> restart;
    };

    KestruneCliSupervisor(const KestruneCliEnvironment& environment, Clock& clock, BridgeLog& log,
                          KestruneCliDiagnostics& diagnostics, TaskScope& tasks, Hooks hooks, Resets resets);

    KestruneCliChannel& channel() { return channel_; }
    const KestruneCliChannel& channel() const { return channel_; }

    QCoro::Task<bool> initialize();
    QCoro::Task<bool> ensureReady(bool forFeedback = false);
    QCoro::Task<bool> forceReinitialize(QString reason);
    QCoro::Task<bool> gracefulRestart(QString reason);
    QCoro::Task<> dispose();
    // Ends every tool process of the run before returning, for when no event loop runs any more.
    void endToolsNow();
    // The owner goes: no timer, stream or process of the run is left, and every wait (a start, a command, the
    // probe, the writer) ends now.
    void endNow();

    bool restartRecommended() const { return heartbeat_.restartRecommended(); }
    bool needsReconfiguration() const { return needsReconfiguration_; }
    void markForReconfiguration() { needsReconfiguration_ = true; }
    void clearReconfigurationFlag() { needsReconfiguration_ = false; }
    int generation() const { return generation_; }
    const KestruneCliInfo& cliInfo() const { return cliInfo_; }
    QList<qint64> startedPids() const;

    // The in-line restart the scan veto holds back, when one is.
    std::optional<QString> deferredRestartReason() const { return inlineGate_.deferredReason(); }
    // The tool answers normally again: a held restart is no longer due.
    void dropDeferredRestart();

    // The channel's view of the process.
    ChildProcess* process() const override { return process_; }
    qint64 currentPid() const override { return currentPid_.value_or(0); }
    bool isInitialized() const override { return isInitialized_ && process_ != nullptr; }
    bool initializedFlag() const override { return isInitialized_; }
    std::optional<Completion<bool>> startInFlight() const override { return initInFlight_; }
    bool isRestarting() const override { return isRestarting_; }
    bool isTearingDown() const override { return teardownInFlight_.has_value(); }
    void markNotRunning() override { isInitialized_ = false; }
    bool inlineRestartAllowed(const QString& reason) override;
    void restartSoon(QString reason) override;
    void restartSoonUnlessChanged(QString reason) override;

private:
    QCoro::Task<bool> initializeAs(bool restart);
    QCoro::Task<bool> spawnAndHandshake();
    QCoro::Task<bool> runRestart(QString reason, std::function<QCoro::Task<bool>()> body);
    QCoro::Task<bool> reinitialize();
    QCoro::Task<> disposeCurrent();
    void connectStreams(ChildProcess* process, int generation, std::vector<QMetaObject::Connection>& connections);
    void killOrphanedProcesses(const QString& why);
    void handleExit(ChildProcess* process, qint64 pid, int generation, ProcessExit exit);
    void runOwned(QCoro::Task<> task, QString what);
    void log(const QString& message) { log_.write(message); }
    qint64 nowMs() const { return clock_.monotonicMs(); }

    const KestruneCliEnvironment& environment_;
    Clock& clock_;
    BridgeLog& log_;
    KestruneCliDiagnostics& diagnostics_;
    TaskScope& tasks_;
    Hooks hooks_;
    Resets resets_;
    KestruneCliChannel channel_;
    KestruneCliHeartbeat heartbeat_;

    ChildProcess* process_ = nullptr;
    std::optional<qint64> currentPid_;
    int generation_ = 0;
    std::optional<QString> executablePath_;
    std::map<qint64, std::unique_ptr<ChildProcess>> started_; // started and not seen to exit
    std::vector<QMetaObject::Connection> streamConnections_;
    KestruneCliInfo cliInfo_;
    bool isInitialized_ = false;
    std::optional<Completion<bool>> initInFlight_;
    std::optional<Completion<bool>> restartInFlight_;
    std::optional<QString> restartReason_;
    bool isRestarting_ = false;
    std::optional<Completion<void>> teardownInFlight_;
    bool needsReconfiguration_ = false;
    InlineRestartGate inlineGate_;
};

} // namespace merovin
