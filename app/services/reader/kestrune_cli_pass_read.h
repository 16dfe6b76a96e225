#pragma once

#include "app/services/reader/bridge_log.h"
#include "app/services/reader/kestrune_cli_channel.h"
#include "app/services/reader/kestrune_cli_diagnostics.h"
#include "app/services/reader/kestrune_cli_operations.h"
#include "app/services/reader/kestrune_cli_result.h"
#include "app/services/reader/kestrune_cli_supervisor.h"
#include "platform/async/clock.h"

#include <QCoroTask>
#include <optional>

namespace merovin {

// One pass read with its in-line recovery: busy answers waited out while a read still runs, then counted to a
// soft refresh, repeated failures and wallet-session trouble to a restart behind the scan veto, and a restart
// the veto held back run once it lifts. UI thread only.
class KestruneCliPassRead {
public:
    KestruneCliPassRead(Clock& clock, BridgeLog& log, KestruneCliChannel& channel, KestruneCliSupervisor& supervisor,
                        KestruneCliOperations& operations, const KestruneCliDiagnostics& diagnostics);

    // Throws KestruneCliResultError for a malformed reply only.
    QCoro::Task<KestruneCliResult> readPass();

    // A new process: its session-trouble run starts again.
    void resetForNewProcess() { vasBusyCount_ = 0; }
    // A restart: every run starts again.
    void resetForRestart();

private:
    QCoro::Task<> waitForRunningRead(qint64 waitMs);
    QCoro::Task<KestruneCliResult> handleBusy(KestruneCliResult result, qint64 startedAt);
    QCoro::Task<KestruneCliResult> handleVasBusy(KestruneCliResult result);
    qint64 replyTimeoutMs() const;
    void log(const QString& message) { log_.write(message); }
    qint64 nowMs() const { return clock_.monotonicMs(); }

    Clock& clock_;
    BridgeLog& log_;
    KestruneCliChannel& channel_;
    KestruneCliSupervisor& supervisor_;
    KestruneCliOperations& operations_;
    const KestruneCliDiagnostics& diagnostics_;

    int vasBusyCount_ = 0;
    int busyCount_ = 0;
    std::optional<qint64> busyStreakStartedAt_;
    int immediateBusyCount_ = 0;
    int softRefreshFailures_ = 0;
    std::optional<qint64> lastSoftRefreshAt_;
    int consecutiveReadFailures_ = 0;
};

} // namespace merovin
