#include "app/services/reader/kestrune_cli_pass_read.h"

#include "app/services/reader/cli_commands.h"

#include <algorithm>

namespace merovin {

namespace {

constexpr qint64 kSettleMs = 250;
constexpr qint64 kImmediateBusyMs = 750;
constexpr qint64 kBusyStreakMs = 30'000;
constexpr int kBusyCascade = 10;
constexpr qint64 kSoftRefreshBackoffMs = 5'000;
constexpr int kSoftRefreshAttempts = 3;
constexpr int kVasBusyCascade = 5;
constexpr int kReadFailureRestart = 10;

const QString kRestarting = QStringLiteral("restarting");
const QString kCooldown = QStringLiteral("cooldown");
const QString kDeferredMessage = QStringLiteral("Restart deferred — a scan is recent or being processed");

} // namespace

KestruneCliPassRead::KestruneCliPassRead(Clock& clock, BridgeLog& log, KestruneCliChannel& channel,
                                         KestruneCliSupervisor& supervisor, KestruneCliOperations& operations,
                                         const KestruneCliDiagnostics& diagnostics)
    : clock_(clock), log_(log), channel_(channel), supervisor_(supervisor), operations_(operations),
      diagnostics_(diagnostics)
{
}

void KestruneCliPassRead::resetForRestart()
{
    vasBusyCount_ = 0;
    busyCount_ = 0;
    consecutiveReadFailures_ = 0;
}

qint64 KestruneCliPassRead::replyTimeoutMs() const
{
    return 5'000 + readPassResponseMarginMs(supervisor_.cliInfo().readPassMaxOverrunMs);
}

QCoro::Task<> KestruneCliPassRead::waitForRunningRead(qint64 waitMs)
{
    if (!channel_.discardsNextReply()) {
        co_await clock_.sleep(waitMs);
        co_return;
    }
    co_await channel_.waitForLateReply(waitMs);
}

QCoro::Task<KestruneCliResult> KestruneCliPassRead::readPass()
{
    if (supervisor_.isRestarting()) {
        co_return KestruneCliResult::fromBridge(kRestarting, QStringLiteral("CLI bridge is restarting"));
    }
    const std::optional<QString> deferred = supervisor_.deferredRestartReason();
    if (deferred && supervisor_.isInitialized() && !diagnostics_.isCardParked()) {
        const QString reason = *deferred;
        if (supervisor_.inlineRestartAllowed(reason)) {
            log(QStringLiteral("readPass: running the deferred restart (") + reason + QLatin1Char(')'));
            co_await supervisor_.forceReinitialize(reason + QStringLiteral(" (deferred)"));
            supervisor_.markForReconfiguration();
            co_return KestruneCliResult::fromBridge(kRestarting,
                                                    QStringLiteral("CLI restarted after a deferred restart"));
        }
    }
    const std::optional<qint64> recreatedAt = channel_.vasRecreatedAt();
    if (recreatedAt) {
        const qint64 since = nowMs() - *recreatedAt;
        if (since < kSettleMs) {
            co_await clock_.sleep(kSettleMs - since);
        }
    }
    const qint64 startedAt = nowMs();
    const Json reply = co_await channel_.send(readPassCommand(5000), replyTimeoutMs());
    KestruneCliResult result = KestruneCliResult::fromJson(reply);

    if (result.ok) {
        supervisor_.dropDeferredRestart();
        vasBusyCount_ = 0;
        busyCount_ = 0;
        immediateBusyCount_ = 0;
        consecutiveReadFailures_ = 0;
        busyStreakStartedAt_.reset();
        channel_.noteCardRead();
        co_return result;
    }
    if (result.isReaderBusy()) {
        co_return co_await handleBusy(std::move(result), startedAt);
    }
    if (result.noReply) {
        co_return result;
    }
    busyCount_ = 0;
    immediateBusyCount_ = 0;
    softRefreshFailures_ = 0;
    busyStreakStartedAt_.reset();
    switch (classifyReadPassReply(result)) {
    case ReadPassReplyKind::normalPoll:
        channel_.noteReadAnswered();
        vasBusyCount_ = 0;
        consecutiveReadFailures_ = 0;
        supervisor_.dropDeferredRestart();
        break;
    case ReadPassReplyKind::failure: {
        const QString message = result.message.value_or(QString());
        if (message.contains(QStringLiteral("VasBusy")) || message.contains(QStringLiteral("External component"))) {
            co_return co_await handleVasBusy(std::move(result));
        }
        channel_.noteReadFailed();
        // Counted apart from the channel's time-outs, which every answer resets.
        ++consecutiveReadFailures_;
        if (consecutiveReadFailures_ >= kReadFailureRestart && !supervisor_.isRestarting()) {
            const QString reason = QStringLiteral("%1 consecutive read_pass errors (last: ").arg(kReadFailureRestart) +
                                   result.error.value_or(QStringLiteral("?")) + QLatin1Char(')');
            if (supervisor_.inlineRestartAllowed(reason)) {
                log(QStringLiteral("readPass: %1 consecutive errors — restarting CLI inline")
                        .arg(consecutiveReadFailures_));
                consecutiveReadFailures_ = 0;
                co_await supervisor_.forceReinitialize(reason);
                supervisor_.markForReconfiguration();
                co_return KestruneCliResult::fromBridge(kRestarting,
                                                        QStringLiteral("CLI restarted after consecutive errors"));
            }
        }
        break;
    }
    default:
        break;
    }
    co_return result;
}

QCoro::Task<KestruneCliResult> KestruneCliPassRead::handleBusy(KestruneCliResult result, qint64 startedAt)
{
    const qint64 now = nowMs();
    const std::optional<qint64> recreatedAt = channel_.vasRecreatedAt();
    if (recreatedAt && now - *recreatedAt < kSettleMs) {
        log(QStringLiteral("readPass: busy response ignored (VAS recreation in progress, %1ms since refresh)")
                .arg(now - *recreatedAt));
        co_return result;
    }
    const QString error = result.error.value_or(QString());
    if (result.retryAfterMs || now - startedAt < kImmediateBusyMs) {
        if (!busyStreakStartedAt_) {
            busyStreakStartedAt_ = now;
        }
        if (now - *busyStreakStartedAt_ < kBusyStreakMs || diagnostics_.isCardParked()) {
            const int n = ++immediateBusyCount_;
            const qint64 wait = std::clamp<qint64>(result.retryAfterMs.value_or(1'000), 100, 5'000);
            if (n == 1 || n % 10 == 0) {
                log(QStringLiteral("readPass: immediate ") + error +
                    QStringLiteral(" #%1 — waiting %2ms").arg(n).arg(wait) +
                    (result.retryAfterMs ? QStringLiteral(" (retryAfterMs)") : QString()) +
                    QStringLiteral(" for the running read instead of polling into it (not counted)"));
            }
            co_await waitForRunningRead(wait);
            co_return result;
        }
        log(QStringLiteral("readPass: immediate ") + error +
            QStringLiteral(" for %1s — the running read is not finishing, counting toward recovery")
                .arg((now - *busyStreakStartedAt_) / 1000));
    }
    if (diagnostics_.isCardParked()) {
        log(QStringLiteral("readPass: busy while a card is parked on the reader — not escalating"));
        co_return result;
    }
    const int n = ++busyCount_;
    const KestruneCliDiagnostics::Telemetry& telemetry = diagnostics_.telemetry();
    log(QStringLiteral("readPass: busy response #%1 (gbActive=%2, gbTimeouts=%3)")
            .arg(n)
            .arg(telemetry.googleCircuitBreakerActive ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(telemetry.consecutiveGoogleTimeouts ? QString::number(*telemetry.consecutiveGoogleTimeouts)
                                                     : QStringLiteral("?")));
    if (busyCount_ < kBusyCascade || supervisor_.isRestarting()) {
        co_return result;
    }
    if (lastSoftRefreshAt_ && nowMs() - *lastSoftRefreshAt_ < kSoftRefreshBackoffMs) {
        log(QStringLiteral(
                "readPass: %1 busy responses, but last soft refresh was %2ms ago — cooling down (backoff=%3ms)")
                .arg(n)
                .arg(nowMs() - *lastSoftRefreshAt_)
                .arg(kSoftRefreshBackoffMs));
        busyCount_ = 0;
        co_return KestruneCliResult::fromBridge(kCooldown, QStringLiteral("Soft-refresh backoff in effect"));
    }
    log(QStringLiteral("readPass: %1 consecutive busy — attempting soft refresh (failures=%2/%3, uptimeH=%4, memMB=%5)")
            .arg(n)
            .arg(softRefreshFailures_)
            .arg(kSoftRefreshAttempts)
            .arg(telemetry.uptimeHours ? QString::number(*telemetry.uptimeHours) : QStringLiteral("?"))
            .arg(telemetry.memoryMB ? QString::number(*telemetry.memoryMB) : QStringLiteral("?")));
    busyCount_ = 0;
    lastSoftRefreshAt_ = nowMs();
    const bool refreshed = co_await operations_.refresh();
    if (refreshed) {
        log(QStringLiteral("readPass: soft refresh succeeded — busy cascade cleared without process restart"));
        softRefreshFailures_ = 0;
        co_return KestruneCliResult::fromBridge(kCooldown, QStringLiteral("Recovered via soft refresh"));
    }
    const int f = ++softRefreshFailures_;
    if (f < kSoftRefreshAttempts) {
        log(QStringLiteral(
                "readPass: soft refresh failed — retry %1/%2, NOT killing the process yet (keeps Apple reads "
                "online)")
                .arg(f)
                .arg(kSoftRefreshAttempts));
        co_return KestruneCliResult::fromBridge(kCooldown,
                                                QStringLiteral("Soft refresh failed — backing off before restart"));
    }
    const QString reason = QStringLiteral("busy cascade, 3 soft refreshes failed");
    if (!supervisor_.inlineRestartAllowed(reason)) {
        co_return KestruneCliResult::fromBridge(kCooldown, kDeferredMessage);
    }
    log(QStringLiteral("readPass: %1 consecutive soft refresh failures — escalating to full reinitialize").arg(f));
    softRefreshFailures_ = 0;
    co_await supervisor_.forceReinitialize(reason);
    supervisor_.markForReconfiguration();
    co_return KestruneCliResult::fromBridge(kRestarting,
                                            QStringLiteral("CLI restarted after consecutive busy responses"));
}

QCoro::Task<KestruneCliResult> KestruneCliPassRead::handleVasBusy(KestruneCliResult result)
{
    channel_.noteReadFailed();
    const int n = ++vasBusyCount_;
    const qint64 backoff = n == 1 ? 500 : n == 2 ? 1'000 : 2'000;
    log(QStringLiteral("readPass: VasBusy #%1, backoff %2ms").arg(n).arg(backoff));
    co_await channel_.writeQuietly(QStringLiteral("abort"), cliCommand("abort"));
    co_await clock_.sleep(backoff);
    if (vasBusyCount_ < kVasBusyCascade || supervisor_.isRestarting() || diagnostics_.isCardParked()) {
        co_return result;
    }
    log(QStringLiteral("readPass: VasBusy cascade (%1 consecutive) — attempting soft refresh first")
            .arg(vasBusyCount_));
    vasBusyCount_ = 0;
    const bool refreshed = co_await operations_.refresh();
    if (refreshed) {
        log(QStringLiteral("readPass: soft refresh cleared VasBusy cascade without process restart"));
        co_return KestruneCliResult::fromBridge(kCooldown, QStringLiteral("Recovered via soft refresh"));
    }
    const QString reason = QStringLiteral("VasBusy cascade, soft refresh failed");
    if (!supervisor_.inlineRestartAllowed(reason)) {
        co_return KestruneCliResult::fromBridge(kCooldown, kDeferredMessage);
    }
    log(QStringLiteral("readPass: soft refresh failed — escalating to full reinitialize"));
    co_await supervisor_.forceReinitialize(reason);
    supervisor_.markForReconfiguration();
    co_return KestruneCliResult::fromBridge(kRestarting, QStringLiteral("CLI restarted after VasBusy cascade"));
}

} // namespace merovin
