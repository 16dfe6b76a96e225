#pragma once

#include "app/services/reader/bridge_log.h"
#include "app/services/reader/cli_fault_watch.h"
#include "app/services/reader/cli_reader_event.h"
#include "app/services/reader/inline_restart_gate.h"
#include "app/services/reader/kestrune_cli_info.h"
#include "app/services/reader/kestrune_cli_result.h"
#include "app/services/reader/ltpk_set_result.h"
#include "app/services/reader/scard_code_tally.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "platform/json/json.h"
#include "platform/process/child_process.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace merovin {

// What the bridge works with; every field has a default for the application.
struct KestruneCliEnvironment {
    std::function<std::unique_ptr<ChildProcess>()> makeProcess; // default: QtChildProcess
    Clock* clock = nullptr;                                     // default: the process-wide clock
    QString applicationFolder;                                  // default: the executable's folder
    QString currentFolder;                                      // default: the current folder
    std::optional<bool> developmentPaths;                       // default: debug builds only
    qint64 parentPid = 0;                                       // default: this process
    BridgeLog::Options log;
    QString keyEncryptionKey; // default: the build's setting (32 upper-case hex digits)
    QString wrappingIv;
};

// The one bridge of the run to the reader tool: finds, starts, supervises and restarts the tool process,
// carries one command at a time with its reply time-out, routes reply lines, turns replies and diagnostic
// lines into reader events, and offers the reader operations. Commands never throw for trouble with the
// tool: they answer a reply with status "error" and a bridge code. Each call runs in the bridge's own scope: a
// caller that goes ends only its wait, the bridge's work goes on (and ends when the bridge goes). UI thread only;
// lives for the run.
class KestruneCliBridge : public QObject {
    Q_OBJECT
public:
    static KestruneCliBridge& instance();
    KestruneCliBridge();
    explicit KestruneCliBridge(KestruneCliEnvironment environment, QObject* parent = nullptr);
    ~KestruneCliBridge() override;

    // Lifecycle.
    QCoro::Task<bool> initialize();
    QCoro::Task<bool> ensureReady(bool forFeedback = false);
    QCoro::Task<bool> forceReinitialize(QString reason = QStringLiteral("reinitialize"));
    QCoro::Task<bool> gracefulRestart(QString reason);
    QCoro::Task<> dispose();
    // Ends every tool process of the run and what each started before returning (quit, SIGTERM, a kill after a
    // short grace): for the application's exit, when no event loop runs any more.
    void endToolsNow();

    bool isInitialized() const { return isInitialized_ && process_ != nullptr; }
    bool isRestarting() const { return isRestarting_; }
    bool restartRecommended() const { return restartRecommended_; }
    bool needsReconfiguration() const { return needsReconfiguration_; }
    int generation() const { return generation_; }
    const KestruneCliInfo& cliInfo() const { return cliInfo_; }
    bool commandInProgress() const { return commandInProgress_; }
    bool isCardParked() const;
    bool driverEscapeUnsupported() const { return faults_.escapeUnsupported(); }
    // The id of the running tool process (0 when none) and of every started one not seen to exit.
    qint64 currentPid() const { return currentPid_.value_or(0); }
    QList<qint64> startedPids() const;
    // A command or the ready wait is waiting for the tool's answer.
    bool waitingForTool() const { return pendingReply_ && !pendingReply_->isCompleted(); }
    QString logPath() const { return log_.path(); }

    // Hooks set by the reader state holder; the bridge only calls them.
    std::function<void()> onProcessDied;
    std::function<void()> onReaderDisconnected;
    std::function<void(const QString& readerName)> onDriverEscapeUnsupported;
    std::function<std::optional<QString>()> scanVeto;

    // Command channel: one command object (its `cmd` first) and its reply, the tool's or the bridge's own.
    QCoro::Task<Json> sendCommand(Json command, qint64 timeoutMs = 30'000);
    // The liveness probe: the tool's status reply within the limit, else none.
    QCoro::Task<std::optional<Json>> probeStatus(qint64 limitMs);

    // Reader events.
    void clearReaderOfflineAlert(std::optional<QString> why = std::nullopt);

    // Operations.
    QCoro::Task<bool> ping();
    QCoro::Task<bool> checkReaderHealth();
    QCoro::Task<bool> refresh();
    QCoro::Task<QStringList> listReaders();
    QCoro::Task<std::optional<Json>> getReaderInfo();
    QCoro::Task<std::optional<Json>> readerInfoForCurrentProcess();
    QCoro::Task<bool> configureApple(QString passId, std::optional<QString> passId2, QString privateKey,
                                     std::optional<QString> privateKey2);
    QCoro::Task<bool> configureGoogle(qint64 collectorId, qint64 locationId, qint64 merchantCategory,
                                      QString merchantName, qint64 terminalId);
    QCoro::Task<LtpkSetResult> setLtpk(qint64 collectorId, QString encryptedLtpk, qint64 ltpkVersion);
    QCoro::Task<std::optional<QString>> genEncryptedLtpk(qint64 collectorId, QString ltpk, qint64 ltpkVersion);
    QCoro::Task<bool> beep();
    QCoro::Task<bool> configureBuzzer();
    QCoro::Task<bool> setLed(int state);
    QCoro::Task<bool> feedbackSuccess();
    QCoro::Task<bool> feedbackError();
    QCoro::Task<bool> feedbackWarning();
    QCoro::Task<bool> resetLed();
    QCoro::Task<bool> cancelFeedback();
    QCoro::Task<> abort();
    QCoro::Task<bool> enterEmulationMode();
    QCoro::Task<bool> exitEmulationMode();
    QCoro::Task<bool> writeEmulationUrl(QString url);
    QCoro::Task<std::optional<Json>> getEmulationStatus();
    QCoro::Task<> forceAbortAndWait();
    void noteLtpkLoaded(const QString& fingerprint);
    bool hasLtpkLoaded(const QString& fingerprint) const;
    void forgetLoadedLtpk();
    void markForReconfiguration() { needsReconfiguration_ = true; }
    void clearReconfigurationFlag() { needsReconfiguration_ = false; }

    // One pass read with its in-line recovery. Throws KestruneCliResultError for a malformed reply only.
    QCoro::Task<KestruneCliResult> readPass();

signals:
    void readerEvent(const merovin::CliReaderEvent& event);

private:
    // The bodies of the public calls, run in the bridge's scope.
    QCoro::Task<> abortNow();
    QCoro::Task<bool> beepNow();
    QCoro::Task<bool> cancelFeedbackNow();
    QCoro::Task<bool> checkReaderHealthNow();
    QCoro::Task<bool> configureAppleNow(QString passId, std::optional<QString> passId2, QString privateKey,
                                        std::optional<QString> privateKey2);
    QCoro::Task<bool> configureBuzzerNow();
    QCoro::Task<bool> configureGoogleNow(qint64 collectorId, qint64 locationId, qint64 merchantCategory,
                                         QString merchantName, qint64 terminalId);
    QCoro::Task<> disposeNow();
    QCoro::Task<bool> ensureReadyNow(bool forFeedback);
    QCoro::Task<bool> enterEmulationModeNow();
    QCoro::Task<bool> exitEmulationModeNow();
    QCoro::Task<bool> feedbackErrorNow();
    QCoro::Task<bool> feedbackSuccessNow();
    QCoro::Task<bool> feedbackWarningNow();
    QCoro::Task<> forceAbortAndWaitNow();
    QCoro::Task<bool> forceReinitializeNow(QString reason);
    QCoro::Task<std::optional<QString>> genEncryptedLtpkNow(qint64 collectorId, QString ltpk, qint64 ltpkVersion);
    QCoro::Task<std::optional<Json>> getEmulationStatusNow();
    QCoro::Task<std::optional<Json>> getReaderInfoNow();
    QCoro::Task<bool> gracefulRestartNow(QString reason);
    QCoro::Task<bool> initializeNow();
    QCoro::Task<QStringList> listReadersNow();
    QCoro::Task<bool> pingNow();
    QCoro::Task<std::optional<Json>> probeStatusNow(qint64 limitMs);
    QCoro::Task<KestruneCliResult> readPassNow();
    QCoro::Task<std::optional<Json>> readerInfoForCurrentProcessNow();
    QCoro::Task<bool> refreshNow();
    QCoro::Task<bool> resetLedNow();
    QCoro::Task<Json> sendCommandNow(Json command, qint64 timeoutMs);
    QCoro::Task<bool> setLedNow(int state);
    QCoro::Task<LtpkSetResult> setLtpkNow(qint64 collectorId, QString encryptedLtpk, qint64 ltpkVersion);
    QCoro::Task<bool> writeEmulationUrlNow(QString url);

    // Lifecycle (kestrune_cli_bridge.cpp).
    QCoro::Task<bool> initializeAs(bool restart);
    QCoro::Task<bool> spawnAndHandshake();
    QCoro::Task<bool> runRestart(QString reason, std::function<QCoro::Task<bool>()> body);
    QCoro::Task<bool> reinitialize();
    QCoro::Task<> disposeCurrent();
    bool inlineRestartAllowed(const QString& reason);
    void killOrphanedProcesses(const QString& why);
    void handleExit(ChildProcess* process, qint64 pid, int generation, ProcessExit exit);
    void startHeartbeat();
    QCoro::Task<> heartbeatTick();
    void runOwned(QCoro::Task<> task, QString what);
    void log(const QString& message) { log_.write(message); }
    void debugLog(const QString& message);
    qint64 nowMs() const { return clock_->monotonicMs(); }

    // Command channel (kestrune_cli_channel.cpp).
    QCoro::Task<> writeToStdin(QString line);
    void releaseStdinLock(const Completion<void>& lock);
    void releaseChannel(quint64 claim);
    void handleStdoutLine(int generation, const QString& line);
    void deliverPending(const Json& reply);
    void completePending(const Json& reply);

    // Diagnostics (kestrune_cli_diagnostics.cpp).
    void handleStderrLine(int generation, const QString& line);
    void notePresenceAndCodes(const QString& line);
    void publishResponseEvent(const Json& reply);
    void noteReplyTelemetry(const Json& reply);
    void emitEvent(CliReaderEventKind kind, std::optional<QString> detail = std::nullopt,
                   std::optional<QString> atr = std::nullopt, bool isPhone = false);

    // Operations and the pass read.
    QCoro::Task<bool> writeFireAndForget(QString operation, Json line);
    QCoro::Task<bool> sendForStatusOk(Json command, qint64 timeoutMs);
    QCoro::Task<> waitForRunningRead(qint64 waitMs);
    QCoro::Task<KestruneCliResult> handleBusy(KestruneCliResult result, qint64 startedAt);
    QCoro::Task<KestruneCliResult> handleVasBusy(KestruneCliResult result);
    void dropDeferredRestart();
    qint64 readPassReplyTimeoutMs() const;

    KestruneCliEnvironment environment_;
    Clock* clock_;
    BridgeLog log_;

    // Process state.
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
    TimerHandle heartbeatTimer_;
    bool restartRecommended_ = false;
    bool needsReconfiguration_ = false;
    InlineRestartGate inlineGate_;

    // Channel state.
    bool commandInProgress_ = false;
    std::optional<QString> currentCommand_;
    quint64 commandSeq_ = 0;
    quint64 channelClaim_ = 0;
    std::optional<qint64> commandStartedAt_;
    std::optional<Completion<Json>> pendingReply_;
    std::optional<Completion<void>> stdinLock_;
    int consecutiveTimeouts_ = 0;
    bool discardNextReply_ = false;
    std::optional<QString> timedOutCommand_;
    int fireAndForgetPending_ = 0;
    std::optional<Completion<Json>> probeInFlight_;
    std::optional<qint64> lastAnsweredAt_;
    std::optional<qint64> vasRecreatedAt_;
    std::optional<QString> lastReaderName_;
    bool googleCircuitBreakerActive_ = false;
    std::optional<qint64> consecutiveGoogleTimeouts_;
    std::optional<double> uptimeHours_;
    std::optional<double> memoryMB_;

    // Diagnostics state.
    CliFaultWatch faults_;
    bool disconnectNotified_ = false;
    std::optional<qint64> lastGetUidFailedAt_;
    std::optional<qint64> parkedSince_;
    ScardCodeTally scardTally_;

    // Operations state.
    bool listingReaders_ = false;
    std::optional<Json> readerInfoCache_;
    int readerInfoGeneration_ = -1;
    std::optional<QString> loadedLtpkFingerprint_;
    int loadedLtpkGeneration_ = -1;

    // Pass read recovery state.
    int vasBusyCount_ = 0;
    int busyCount_ = 0;
    std::optional<qint64> busyStreakStartedAt_;
    int immediateBusyCount_ = 0;
    int softRefreshFailures_ = 0;
    std::optional<qint64> lastSoftRefreshAt_;
    int consecutiveReadFailures_ = 0;

    TaskScope tasks_{this}; // the tasks runOwned() starts
};

} // namespace merovin
