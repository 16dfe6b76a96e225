// Supervision of the reader tool: health tick and watchdog, suspend detection, idle hygiene, the
// deaf-reader evaluation, window focus and the supervised restart.
#include "app/providers/card_reader_provider.h"

#include "app/log/log_categories.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/utils/exception_text.h"

#include <QDebug>
#include <algorithm>
#include <limits>

namespace merovin {

namespace {

constexpr qint64 kHealthIntervalMs = 30'000;
constexpr qint64 kVasRefreshIntervalMs = 60'000;
constexpr qint64 kWatchdogMs = 90'000;

std::optional<qint64> lastSelfRaiseAt;

} // namespace

void CardReaderProvider::noteWindowRaisedByApp()
{
    lastSelfRaiseAt = Clock::instance().nowMs();
}

QCoro::Task<CardReaderProvider::RestartOutcome> CardReaderProvider::restartCli(QString reason, bool inPollingLoop)
{
    if (stopped_) {
        co_return RestartOutcome::deferred;
    }
    if (const auto veto = restartPolicy_.veto(isProcessingScan(), lastScanAt_, now())) {
        qCInfo(lcReader).noquote() << QStringLiteral("restart deferred: ") + *veto + QStringLiteral(" (reason=") +
                                          reason + QLatin1Char(')');
        co_return RestartOutcome::deferred;
    }
    if (restarting_) {
        co_return RestartOutcome::deferred;
    }
    restarting_ = true;
    qCInfo(lcReader).noquote() << QStringLiteral("restart reason=") + reason;
    phoneIndicator_.readEnded();
    emitHint(ReaderHint::reconnecting);
    const bool wasPolling = isPolling_;
    if (inPollingLoop) {
        isPolling_ = false;
        pausedForAction_ = wasPolling;
    } else {
        stopNativeVasPolling();
    }
    vasRefreshTimer_.cancel();

    RestartOutcome outcome = RestartOutcome::failed;
    std::exception_ptr failure;
    try {
        bool restarted = co_await bridge().gracefulRestart(reason);
        if (!restarted && !stopped_) {
            co_await sleepFor(2'000);
            restarted = co_await bridge().forceReinitialize(reason + QStringLiteral(" (retry)"));
        }
        if (restarted) {
            vasFullyConfigured_ = false;
            co_await configureTerminalOnConnect();
            lastCliResponseAt_ = now();
            if (wasPolling && !stopped_) {
                if (!inPollingLoop) {
                    startNativeVasPolling();
                } else if (pausedForAction_) {
                    isPolling_ = true;
                }
            }
            emitHint(ReaderHint::recovered);
            scope_.start([this] { return checkReaderListing(QStringLiteral("after a CLI restart")); });
            outcome = RestartOutcome::restarted;
        } else {
            qCInfo(lcReader).noquote() << QStringLiteral("CLI restart FAILED twice (reason=") + reason +
                                              QStringLiteral(") — full reconnect");
            co_await attemptReaderReconnection();
            outcome = RestartOutcome::failed;
        }
    } catch (...) {
        rethrowIfCancelled();
        failure = std::current_exception();
    }
    if (inPollingLoop) {
        pausedForAction_ = false;
    }
    restarting_ = false;
    if (!stopped_) {
        startVasRefreshTimer();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return outcome;
}

void CardReaderProvider::startVasRefreshTimer()
{
    vasRefreshTimer_ =
        clock_.repeating(kVasRefreshIntervalMs, [this] { scope_.start([this] { return maybeIdleHygieneRefresh(); }); });
}

void CardReaderProvider::startHealthMonitoring()
{
    stopHealthMonitoring();
    healthFailures_ = 0;
    startReaderDetectionPolling();
    startVasRefreshTimer();
    startSuspendDetection();
    healthTimer_ = clock_.repeating(kHealthIntervalMs, [this] { scope_.start([this] { return healthTick(); }); });
}

void CardReaderProvider::stopHealthMonitoring()
{
    healthTimer_.cancel();
    vasRefreshTimer_.cancel();
    detectionTimer_.cancel();
    suspendTimer_.cancel();
}

QCoro::Task<> CardReaderProvider::healthTick()
{
    if (stopped_ || !isConnected_) {
        co_return;
    }
    if (!isPolling_) {
        co_await performHealthCheck();
        co_return;
    }
    try {
        if (lastCliResponseAt_ && now() - *lastCliResponseAt_ > kWatchdogMs) {
            const qint64 seconds = (now() - *lastCliResponseAt_) / 1000;
            qCInfo(lcReader).noquote()
                << QStringLiteral("WATCHDOG fired — no CLI response for %1s, restarting").arg(seconds);
            healthFailures_ = 0;
            const RestartOutcome outcome =
                co_await restartCli(QStringLiteral("watchdog: no read_pass response for %1s").arg(seconds));
            if (outcome != RestartOutcome::deferred) {
                lastCliResponseAt_.reset();
            }
            co_return;
        }
        if (emptyPolls_ >= 360) {
            qCInfo(lcReader).noquote() << QStringLiteral("VAS idle escalation — %1 empties").arg(emptyPolls_);
            emptyPolls_ = 0;
            co_await attemptReaderReconnection();
            co_return;
        }
        if (bridge().isInitialized() && !bridge().isRestarting() && !restarting_ && !configuring_) {
            const auto status = co_await bridge().probeStatus(3'000);
            if (!status) {
                ++healthFailures_;
                if (healthFailures_ >= 5) {
                    const int count = healthFailures_;
                    qCInfo(lcReader).noquote()
                        << QStringLiteral("health check failures (%1) — forcing CLI restart").arg(count);
                    const RestartOutcome outcome =
                        co_await restartCli(QStringLiteral("health: %1 status probes unanswered").arg(count));
                    if (outcome != RestartOutcome::deferred) {
                        healthFailures_ = 0;
                    }
                }
            } else {
                healthFailures_ = 0;
                co_await noteReaderListing(*status, QStringLiteral("health check"));
            }
        }
        co_await evaluatePresence(QStringLiteral("health tick"));
    } catch (...) {
        rethrowIfCancelled();
        qCDebug(lcReader).noquote() << "health tick failed:" << exceptionText(std::current_exception());
    }
}

QCoro::Task<> CardReaderProvider::performHealthCheck()
{
    bool healthy = false;
    try {
        healthy = co_await ACSVasService::checkReaderHealth();
    } catch (...) {
        rethrowIfCancelled();
        healthy = false;
    }
    if (healthy) {
        healthFailures_ = 0;
        co_return;
    }
    if (++healthFailures_ >= 5) {
        healthFailures_ = 0;
        co_await attemptReaderReconnection();
    }
}

void CardReaderProvider::startSuspendDetection()
{
    suspendTimer_.cancel();
    suspendDetector_.observe(clock_.monotonicMs(), now());
    suspendTimer_ = clock_.repeating(SuspendDetector::kExpectedTickMs,
                                     [this] { scope_.start([this] { return checkForSuspend(); }); });
}

QCoro::Task<> CardReaderProvider::checkForSuspend()
{
    if (stopped_) {
        co_return;
    }
    const auto suspended = suspendDetector_.observe(clock_.monotonicMs(), now());
    if (!suspended) {
        co_return;
    }
    qCInfo(lcReader).noquote() << QStringLiteral("resume detected after ~%1min suspend").arg(*suspended / 60'000);
    if (!isConnected_ || !isPolling_) {
        co_return;
    }
    RestartDecision decision = restartPolicy_.onResume(lastScanAt_, now(), *suspended);
    if (decision.action == RestartAction::ping) {
        const auto answer = co_await bridge().probeStatus(ReaderRestartPolicy::kPingLimitMs);
        decision =
            restartPolicy_.afterPing(isProcessingScan(), lastScanAt_, now(), answer.has_value(), decision.reason);
    }
    if (decision.action == RestartAction::restart) {
        co_await restartCli(decision.reason);
    } else {
        qCInfo(lcReader).noquote() << QStringLiteral("resume restart skipped: ") + decision.reason;
    }
}

QCoro::Task<> CardReaderProvider::maybeIdleHygieneRefresh()
{
    if (stopped_ || !isConnected_ || processingCard_) {
        co_return;
    }
    const qint64 moment = now();
    if (!isPolling_ || isProcessingScan() || bridge().isCardParked() || configuring_ || restarting_ ||
        presenceTracker_.isActive(moment)) {
        co_return;
    }
    std::optional<qint64> lastActivity;
    for (const auto& candidate : {lastScanAt_, presenceTracker_.lastActivity(), connectedAt_}) {
        if (candidate && (!lastActivity || *candidate > *lastActivity)) {
            lastActivity = candidate;
        }
    }
    if (!lastActivity || !idlePolicy_.isDue(*lastActivity, lastHygieneRefreshAt_, moment)) {
        co_return;
    }
    lastHygieneRefreshAt_ = moment;
    qCInfo(lcReader).noquote() << QStringLiteral("idle hygiene refresh (%1min with nothing on the reader)")
                                      .arg((moment - *lastActivity) / 60'000);
    co_await ACSVasService::refreshVas();
}

QCoro::Task<> CardReaderProvider::evaluatePresence(QString trigger)
{
    if (stopped_ || !isConnected_ || !isPolling_ || isProcessingScan() || configuring_ || restarting_) {
        co_return;
    }
    const DeafReaderDecision decision = presenceTracker_.evaluate(now(), bridge().isCardParked());
    if (decision.action == DeafReaderAction::restart) {
        const RestartOutcome outcome = co_await restartCli(QStringLiteral("deaf reader: ") + decision.reason);
        if (outcome != RestartOutcome::deferred) {
            presenceTracker_.noteAction(DeafReaderAction::restart);
        }
    } else if (decision.action == DeafReaderAction::softRefresh) {
        presenceTracker_.noteAction(DeafReaderAction::softRefresh);
        qCInfo(lcReader).noquote() << QStringLiteral("deaf-reader recovery: ") + decision.reason +
                                          QStringLiteral(" — refreshing VAS");
        co_await ACSVasService::refreshVas();
    }
    qCDebug(lcReader).noquote() << "presence evaluated (" << trigger << "):" << decision.toString();
}

void CardReaderProvider::onWindowBlurred()
{
    blurredAt_ = now();
}

QCoro::Task<> CardReaderProvider::onWindowFocused()
{
    return scope_.run([this] { return onWindowFocusedNow(); });
}

QCoro::Task<> CardReaderProvider::onWindowFocusedNow()
{
    if (stopped_) {
        co_return;
    }
    std::optional<qint64> blurMinutes;
    if (blurredAt_) {
        blurMinutes = (now() - *blurredAt_) / 60'000;
    }
    blurredAt_.reset();
    const QString suffix = blurMinutes ? QStringLiteral(" after %1min blur").arg(*blurMinutes) : QString();
    if (configuring_) {
        co_return;
    }
    if (!isConnected_ || !isPolling_) {
        lastAutoConnectAttempt_.reset();
        co_await autoConnectToReader();
        co_return;
    }
    RestartDecision decision = restartPolicy_.onFocus(
        configuring_, isProcessingScan(), bridge().isRestarting() || restarting_, lastSelfRaiseAt, lastScanAt_, now());
    if (decision.action == RestartAction::ping) {
        const auto answer = co_await bridge().probeStatus(ReaderRestartPolicy::kPingLimitMs);
        decision = restartPolicy_.afterPing(isProcessingScan(), lastScanAt_, now(), answer.has_value(),
                                            QStringLiteral("focus"));
    }
    if (decision.action == RestartAction::restart) {
        co_await restartCli(decision.reason + suffix);
    } else if (blurMinutes && *blurMinutes >= 5) {
        qCInfo(lcReader).noquote() << QStringLiteral("focus restart skipped: ") + decision.reason +
                                          QStringLiteral(" (blur %1min)").arg(*blurMinutes);
    }
}

} // namespace merovin
