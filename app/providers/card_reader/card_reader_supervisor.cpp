/*
 * Keeps the reader tool answering by watching for silence, failed probes, system suspend and a
 * deaf reader, and answering with a VAS refresh, a tool restart or a full reconnect. Timers start
 * short tasks in scope_, and each task checks the link and loop state before it acts. The paths
 * that restart the tool meet in restart(), which defers during a scan or another restart; callers
 * then keep what led them there, so a later check can ask again. start() arms the timers, stop()
 * cancels them, and dispose() also ends the running tasks.
 */
#include "app/providers/card_reader/card_reader_supervisor.h"

#include "app/log/log_categories.h"
#include "app/providers/card_reader/card_reader_configuration.h"
#include "app/providers/card_reader/card_reader_presence.h"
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
// Compared with a strict greater-than on each health tick: silence of exactly 90,000 ms passes,
// and the tick 30 seconds later fires at about 120 s.
constexpr qint64 kWatchdogMs = 90'000;

// At file scope because the static noteWindowRaisedByApp() writes it without an object; the focus
// check reads it.
std::optional<qint64> lastSelfRaiseAt;

} // namespace

CardReaderSupervisor::CardReaderSupervisor(Clock& clock, const CardReaderLink& link, CardReaderReadLoop& loop,
                                           CardReaderConfiguration& configuration, CardReaderPresence& presence,
                                           Links links)
    : clock_(clock), link_(link), loop_(loop), configuration_(configuration), presence_(presence),
      links_(std::move(links))
{
}

void CardReaderSupervisor::dispose()
{
    // Timers go first, so that none starts a task in a scope already cancelled.
    stop();
    scope_.cancel();
}

void CardReaderSupervisor::noteWindowRaisedByApp()
{
    lastSelfRaiseAt = Clock::instance().nowMs();
}

// Yields deferred when nothing was touched, restarted when the tool came back, and failed when two
// tries did not bring it back and a reconnect was run instead. An exception from any step reaches
// the caller, but only after the cleanup at the end.
QCoro::Task<ReaderRestartOutcome> CardReaderSupervisor::restart(QString reason, bool inPollingLoop)
{
    if (link_.stopped) {
        co_return ReaderRestartOutcome::deferred;
    }
    if (const auto veto = restartPolicy_.veto(loop_.isProcessingScan(), loop_.lastScanAt(), now())) {
        qCInfo(lcReader).noquote() << QStringLiteral("restart deferred: ") + *veto + QStringLiteral(" (reason=") +
                                          reason + QLatin1Char(')');
        co_return ReaderRestartOutcome::deferred;
    }
    if (restarting_) {
        co_return ReaderRestartOutcome::deferred;
    }
    // Set with no co_await since the check above, so two restarts on the UI thread cannot both get
    // past it.
    restarting_ = true;
    qCInfo(lcReader).noquote() << QStringLiteral("restart reason=") + reason;
    presence_.phoneIndicator().readEnded();
    presence_.emitHint(ReaderHint::reconnecting);
    // Read before the loop is stopped, since it decides whether polling begins again. A restart
    // asked for by the loop itself only holds it, because the loop is still awaiting this call.
    const bool wasPolling = inPollingLoop ? loop_.holdForRestart() : loop_.isPolling();
    if (!inPollingLoop) {
        loop_.stop();
    }
    vasRefreshTimer_.cancel();

    ReaderRestartOutcome outcome = ReaderRestartOutcome::failed;
    std::exception_ptr failure;
    // An exception is kept rather than passed straight on, so that the hold, restarting_ and the
    // refresh timer are put right first.
    try {
        KestruneCliBridge& bridge = ACSVasService::bridge();
        bool restarted = co_await bridge.gracefulRestart(reason);
        // One retry, two seconds after the first refusal; a link stopped during the first try gets
        // none.
        if (!restarted && !link_.stopped) {
            co_await clock_.sleep(2'000);
            restarted = co_await bridge.forceReinitialize(reason + QStringLiteral(" (retry)"));
        }
        if (restarted) {
            // Polling resumes only after configure() has returned, so no read runs against a tool
            // that is not yet set up.
            configuration_.markStale();
            co_await configuration_.configure();
            // Starts the watchdog's count afresh; otherwise the silence from before the restart
            // would still count against the new process.
            loop_.noteCliResponse();
            if (wasPolling && !link_.stopped) {
                if (!inPollingLoop) {
                    loop_.start();
                } else {
                    loop_.resumeAfterRestart();
                }
            }
            presence_.emitHint(ReaderHint::recovered);
            // Runs as its own task, so the restart does not wait for the listing.
            scope_.start([this] { return presence_.checkReaderListing(QStringLiteral("after a CLI restart")); });
            outcome = ReaderRestartOutcome::restarted;
        } else {
            qCInfo(lcReader).noquote() << QStringLiteral("CLI restart FAILED twice (reason=") + reason +
                                              QStringLiteral(") — full reconnect");
            co_await links_.reconnect();
            outcome = ReaderRestartOutcome::failed;
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Reached on success, failure and exception alike, so the loop is not left held.
    if (inPollingLoop) {
        loop_.endRestartHold();
    }
    restarting_ = false;
    if (!link_.stopped) {
        startVasRefreshTimer();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return outcome;
}

// The tick only asks; idlePolicy_ decides whether a refresh is due. Called again after each
// restart, which begins a new 60-second wait.
void CardReaderSupervisor::startVasRefreshTimer()
{
    vasRefreshTimer_ =
        clock_.repeating(kVasRefreshIntervalMs, [this] { scope_.start([this] { return maybeIdleHygieneRefresh(); }); });
}

void CardReaderSupervisor::start()
{
    stop();
    healthFailures_ = 0;
    startVasRefreshTimer();
    startSuspendDetection();
    healthTimer_ = clock_.repeating(kHealthIntervalMs, [this] { scope_.start([this] { return healthTick(); }); });
}

// Cancels the timers only. A task already running goes on, which is why the tasks check
// link_.stopped themselves.
void CardReaderSupervisor::stop()
{
    healthTimer_.cancel();
    vasRefreshTimer_.cancel();
    suspendTimer_.cancel();
}

// Takes the first remedy that applies: watchdog restart, then reconnect after too many empty
// polls, then a status probe followed by the presence evaluation. Without polling there are no
// reads to judge by, so a plain health check stands in.
QCoro::Task<> CardReaderSupervisor::healthTick()
{
    if (link_.stopped || !link_.connected) {
        co_return;
    }
    if (!loop_.isPolling()) {
        co_await performHealthCheck();
        co_return;
    }
    try {
        const std::optional<qint64> lastCliResponseAt = loop_.lastCliResponseAt();
        if (lastCliResponseAt && now() - *lastCliResponseAt > kWatchdogMs) {
            const qint64 seconds = (now() - *lastCliResponseAt) / 1000;
            qCInfo(lcReader).noquote()
                << QStringLiteral("WATCHDOG fired — no CLI response for %1s, restarting").arg(seconds);
            healthFailures_ = 0;
            const ReaderRestartOutcome outcome =
                co_await restart(QStringLiteral("watchdog: no read_pass response for %1s").arg(seconds));
            // After a deferral the old time stays, so the next tick tries again. Otherwise it is
            // cleared, and the watchdog rests until a new answer is noted.
            if (outcome != ReaderRestartOutcome::deferred) {
                loop_.forgetCliResponse();
            }
            co_return;
        }
        if (loop_.emptyPolls() >= 360) {
            qCInfo(lcReader).noquote() << QStringLiteral("VAS idle escalation — %1 empties").arg(loop_.emptyPolls());
            // Reset before the await, so a tick that comes during the reconnect does not ask for
            // another.
            loop_.resetEmptyPolls();
            co_await links_.reconnect();
            co_return;
        }
        KestruneCliBridge& bridge = ACSVasService::bridge();
        // A tool being restarted or configured is not probed, since its silence would count as a
        // failure.
        if (bridge.isInitialized() && !bridge.isRestarting() && !restarting_ && !configuration_.isConfiguring()) {
            const auto status = co_await bridge.probeStatus(3'000);
            if (!status) {
                ++healthFailures_;
                // Five unanswered probes in a row take five ticks, about two and a half minutes.
                // If the restart is deferred the count stays, so a sixth failure asks again at
                // once.
                if (healthFailures_ >= 5) {
                    const int count = healthFailures_;
                    qCInfo(lcReader).noquote()
                        << QStringLiteral("health check failures (%1) — forcing CLI restart").arg(count);
                    const ReaderRestartOutcome outcome =
                        co_await restart(QStringLiteral("health: %1 status probes unanswered").arg(count));
                    if (outcome != ReaderRestartOutcome::deferred) {
                        healthFailures_ = 0;
                    }
                }
            } else {
                healthFailures_ = 0;
                co_await presence_.noteReaderListing(*status, QStringLiteral("health check"));
            }
        }
        co_await evaluatePresence(QStringLiteral("health tick"));
    } catch (const std::exception&) {
        qCDebug(lcReader).noquote() << "health tick failed:" << exceptionText(std::current_exception());
    }
}

// Shares healthFailures_ with the probes in healthTick(), so failures add up across both until one
// check succeeds. An exception counts as unhealthy, and the fifth failure reconnects and starts
// the count over.
QCoro::Task<> CardReaderSupervisor::performHealthCheck()
{
    bool healthy = false;
    try {
        healthy = co_await ACSVasService::checkReaderHealth();
    } catch (const std::exception&) {
        healthy = false;
    }
    if (healthy) {
        healthFailures_ = 0;
        co_return;
    }
    if (++healthFailures_ >= 5) {
        healthFailures_ = 0;
        co_await links_.reconnect();
    }
}

void CardReaderSupervisor::startSuspendDetection()
{
    suspendTimer_.cancel();
    // Gives the detector a reading of both clocks before the first timer tick.
    suspendDetector_.observe(clock_.monotonicMs(), now());
    suspendTimer_ = clock_.repeating(SuspendDetector::kExpectedTickMs,
                                     [this] { scope_.start([this] { return checkForSuspend(); }); });
}

QCoro::Task<> CardReaderSupervisor::checkForSuspend()
{
    if (link_.stopped) {
        co_return;
    }
    // Observed before the connection check, so the detector gets its readings while the reader is
    // disconnected too.
    const auto suspended = suspendDetector_.observe(clock_.monotonicMs(), now());
    if (!suspended) {
        co_return;
    }
    qCInfo(lcReader).noquote() << QStringLiteral("resume detected after ~%1min suspend").arg(*suspended / 60'000);
    if (!link_.connected || !loop_.isPolling()) {
        co_return;
    }
    RestartDecision decision = restartPolicy_.onResume(loop_.lastScanAt(), now(), *suspended);
    if (decision.action == RestartAction::ping) {
        const auto answer = co_await ACSVasService::bridge().probeStatus(ReaderRestartPolicy::kPingLimitMs);
        // Scan state and time are read again because a card may have arrived while the ping was
        // awaited.
        decision = restartPolicy_.afterPing(loop_.isProcessingScan(), loop_.lastScanAt(), now(), answer.has_value(),
                                            decision.reason);
    }
    if (decision.action == RestartAction::restart) {
        co_await restart(decision.reason);
    } else {
        qCInfo(lcReader).noquote() << QStringLiteral("resume restart skipped: ") + decision.reason;
    }
}

QCoro::Task<> CardReaderSupervisor::maybeIdleHygieneRefresh()
{
    if (link_.stopped || !link_.connected || loop_.isProcessingCard()) {
        co_return;
    }
    const qint64 moment = now();
    if (!loop_.isPolling() || loop_.isProcessingScan() || ACSVasService::bridge().isCardParked() ||
        configuration_.isConfiguring() || restarting_ || presence_.tracker().isActive(moment)) {
        co_return;
    }
    std::optional<qint64> lastActivity;
    // Takes the latest of the known times: a scan at 100, no tracker activity and a connection at
    // 250 give 250. With none known, no refresh is made.
    for (const auto& candidate : {loop_.lastScanAt(), presence_.tracker().lastActivity(), link_.connectedAt}) {
        if (candidate && (!lastActivity || *candidate > *lastActivity)) {
            lastActivity = candidate;
        }
    }
    if (!lastActivity || !idlePolicy_.isDue(*lastActivity, lastHygieneRefreshAt_, moment)) {
        co_return;
    }
    // Noted before the refresh, so a later tick does not start a second one while it runs.
    lastHygieneRefreshAt_ = moment;
    qCInfo(lcReader).noquote() << QStringLiteral("idle hygiene refresh (%1min with nothing on the reader)")
                                      .arg((moment - *lastActivity) / 60'000);
    co_await ACSVasService::refreshVas();
}

QCoro::Task<> CardReaderSupervisor::evaluatePresence(QString trigger)
{
    if (link_.stopped || !link_.connected || !loop_.isPolling() || loop_.isProcessingScan() ||
        configuration_.isConfiguring() || restarting_) {
        co_return;
    }
    PresenceSignalTracker& tracker = presence_.tracker();
    const DeafReaderDecision decision = tracker.evaluate(now(), ACSVasService::bridge().isCardParked());
    if (decision.action == DeafReaderAction::restart) {
        const ReaderRestartOutcome outcome = co_await restart(QStringLiteral("deaf reader: ") + decision.reason);
        // A deferred restart is not noted, so the tracker does not take it for a recovery that was
        // tried.
        if (outcome != ReaderRestartOutcome::deferred) {
            tracker.noteAction(DeafReaderAction::restart);
        }
    } else if (decision.action == DeafReaderAction::softRefresh) {
        tracker.noteAction(DeafReaderAction::softRefresh);
        qCInfo(lcReader).noquote() << QStringLiteral("deaf-reader recovery: ") + decision.reason +
                                          QStringLiteral(" — refreshing VAS");
        co_await ACSVasService::refreshVas();
    }
    qCDebug(lcReader).noquote() << "presence evaluated (" << trigger << "):" << decision.toString();
}

void CardReaderSupervisor::onWindowBlurred()
{
    blurredAt_ = now();
}

QCoro::Task<> CardReaderSupervisor::onWindowFocused()
{
    // Run in scope_, so dispose() ends the check even though the caller awaits it.
    return scope_.run([this] { return onWindowFocusedNow(); });
}

QCoro::Task<> CardReaderSupervisor::onWindowFocusedNow()
{
    if (link_.stopped) {
        co_return;
    }
    std::optional<qint64> blurMinutes;
    if (blurredAt_) {
        // Whole minutes, rounded down: a blur of 299,999 ms gives 4 and stays below the
        // five-minute mark for the log line at the end.
        blurMinutes = (now() - *blurredAt_) / 60'000;
    }
    blurredAt_.reset();
    const QString suffix = blurMinutes ? QStringLiteral(" after %1min blur").arg(*blurMinutes) : QString();
    // Checked before the connection, so a focus during configuration does not set off a connect.
    if (configuration_.isConfiguring()) {
        co_return;
    }
    if (!link_.connected || !loop_.isPolling()) {
        co_await links_.connectNow();
        co_return;
    }
    KestruneCliBridge& bridge = ACSVasService::bridge();
    RestartDecision decision =
        restartPolicy_.onFocus(configuration_.isConfiguring(), loop_.isProcessingScan(),
                               bridge.isRestarting() || restarting_, lastSelfRaiseAt, loop_.lastScanAt(), now());
    if (decision.action == RestartAction::ping) {
        const auto answer = co_await bridge.probeStatus(ReaderRestartPolicy::kPingLimitMs);
        decision = restartPolicy_.afterPing(loop_.isProcessingScan(), loop_.lastScanAt(), now(), answer.has_value(),
                                            QStringLiteral("focus"));
    }
    if (decision.action == RestartAction::restart) {
        co_await restart(decision.reason + suffix);
    } else if (blurMinutes && *blurMinutes >= 5) {
        qCInfo(lcReader).noquote() << QStringLiteral("focus restart skipped: ") + decision.reason +
                                          QStringLiteral(" (blur %1min)").arg(*blurMinutes);
    }
}

} // namespace merovin
