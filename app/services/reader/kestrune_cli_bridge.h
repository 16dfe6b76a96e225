#pragma once

#include "app/models/cli_reader_event.h"
#include "app/services/reader/bridge_log.h"
#include "app/services/reader/kestrune_cli_diagnostics.h"
#include "app/services/reader/kestrune_cli_environment.h"
#include "app/services/reader/kestrune_cli_info.h"
#include "app/services/reader/kestrune_cli_operations.h"
#include "app/services/reader/kestrune_cli_pass_read.h"
#include "app/services/reader/kestrune_cli_result.h"
#include "app/services/reader/kestrune_cli_supervisor.h"
#include "app/services/reader/ltpk_set_result.h"
#include "platform/async/task_scope.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace merovin {

// The one bridge of the run to the reader tool, joining its parts: the supervisor finds, starts, supervises and
// restarts the tool process; the channel carries one command at a time with its reply time-out and routes reply
// lines; the diagnostics turn replies and diagnostic lines into reader events; the operations and the pass read
// offer the reader operations. Commands never throw for trouble with the tool: they answer a reply with status
// "error" and a bridge code. Each call runs in the bridge's own scope: a caller that goes ends only its wait, the
// bridge's work goes on (and ends when the bridge goes). UI thread only; lives for the run.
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

    bool isInitialized() const { return supervisor_.isInitialized(); }
    bool isRestarting() const { return supervisor_.isRestarting(); }
    bool restartRecommended() const { return supervisor_.restartRecommended(); }
    bool needsReconfiguration() const { return supervisor_.needsReconfiguration(); }
    int generation() const { return supervisor_.generation(); }
    const KestruneCliInfo& cliInfo() const { return supervisor_.cliInfo(); }
    bool commandInProgress() const { return supervisor_.channel().commandInProgress(); }
    bool isCardParked() const { return diagnostics_.isCardParked(); }
    bool driverEscapeUnsupported() const { return diagnostics_.driverEscapeUnsupported(); }
    // The id of the running tool process (0 when none) and of every started one not seen to exit.
    qint64 currentPid() const { return supervisor_.currentPid(); }
    QList<qint64> startedPids() const { return supervisor_.startedPids(); }
    // A command or the ready wait is waiting for the tool's answer.
    bool waitingForTool() const { return supervisor_.channel().waitingForTool(); }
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
    void markForReconfiguration() { supervisor_.markForReconfiguration(); }
    void clearReconfigurationFlag() { supervisor_.clearReconfigurationFlag(); }

    // One pass read with its in-line recovery. Throws KestruneCliResultError for a malformed reply only.
    QCoro::Task<KestruneCliResult> readPass();

signals:
    void readerEvent(const merovin::CliReaderEvent& event);

private:
    void publish(const CliReaderEvent& event);

    KestruneCliEnvironment environment_;
    Clock* clock_;
    BridgeLog log_;
    KestruneCliDiagnostics diagnostics_;
    KestruneCliSupervisor supervisor_;
    KestruneCliOperations operations_;
    KestruneCliPassRead passRead_;

    TaskScope tasks_{this}; // every public call runs here, and what the parts start on their own
};

} // namespace merovin
