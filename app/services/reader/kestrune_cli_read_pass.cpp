// The pass read of KestruneCliBridge with its in-line recovery: busy answers, soft refreshes and restarts
// behind the restart gate.
#include "app/services/reader/cli_commands.h"
#include "app/services/reader/kestrune_cli_bridge.h"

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

qint64 KestruneCliBridge::readPassReplyTimeoutMs() const
{
    return 5'000 + readPassResponseMarginMs(cliInfo_.readPassMaxOverrunMs);
}

void KestruneCliBridge::dropDeferredRestart()
{
    if (const auto reason = inlineGate_.cliAnsweredNormally()) {
        log(QStringLiteral("Deferred restart dropped: the CLI answers normally again (was: ") + *reason +
            QLatin1Char(')'));
    }
}

QCoro::Task<> KestruneCliBridge::waitForRunningRead(qint64 waitMs)
{
    if (!discardNextReply_) {
        co_await clock_->sleep(waitMs);
        co_return;
    }
    const qint64 start = nowMs();
    while (discardNextReply_ && nowMs() - start < waitMs) {
        co_await clock_->sleep(50);
    }
}

QCoro::Task<KestruneCliResult> KestruneCliBridge::readPassNow()
{
    if (isRestarting_) {
        co_return KestruneCliResult::fromBridge(kRestarting, QStringLiteral("CLI bridge is restarting"));
    }
    if (const auto deferred = inlineGate_.deferredReason(); deferred && isInitialized() && !isCardParked()) {
        const QString reason = *deferred;
        if (inlineRestartAllowed(reason)) {
            log(QStringLiteral("readPass: running the deferred restart (") + reason + QLatin1Char(')'));
            consecutiveTimeouts_ = 0;
            co_await forceReinitialize(reason + QStringLiteral(" (deferred)"));
            needsReconfiguration_ = true;
            co_return KestruneCliResult::fromBridge(kRestarting,
                                                    QStringLiteral("CLI restarted after a deferred restart"));
        }
    }
    if (vasRecreatedAt_) {
        const qint64 since = nowMs() - *vasRecreatedAt_;
        if (since < kSettleMs) {
            co_await clock_->sleep(kSettleMs - since);
        }
    }
    const qint64 startedAt = nowMs();
    const Json reply = co_await sendCommand(readPassCommand(5000), readPassReplyTimeoutMs());
    KestruneCliResult result = KestruneCliResult::fromJson(reply);

    if (result.ok) {
        dropDeferredRestart();
        consecutiveTimeouts_ = 0;
        vasBusyCount_ = 0;
        busyCount_ = 0;
        immediateBusyCount_ = 0;
        consecutiveReadFailures_ = 0;
        busyStreakStartedAt_.reset();
        lastAnsweredAt_ = nowMs();
        vasRecreatedAt_ = nowMs();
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
        consecutiveTimeouts_ = 0;
        vasBusyCount_ = 0;
        consecutiveReadFailures_ = 0;
        dropDeferredRestart();
        break;
    case ReadPassReplyKind::failure: {
        const QString message = result.message.value_or(QString());
        if (message.contains(QStringLiteral("VasBusy")) || message.contains(QStringLiteral("External component"))) {
            co_return co_await handleVasBusy(std::move(result));
        }
        ++consecutiveTimeouts_;
        // Counted apart from the channel's time-outs, which every answer resets.
        ++consecutiveReadFailures_;
        if (consecutiveReadFailures_ >= kReadFailureRestart && !isRestarting_) {
            const QString reason = QStringLiteral("%1 consecutive read_pass errors (last: ").arg(kReadFailureRestart) +
                                   result.error.value_or(QStringLiteral("?")) + QLatin1Char(')');
            if (inlineRestartAllowed(reason)) {
                log(QStringLiteral("readPass: %1 consecutive errors — restarting CLI inline")
                        .arg(consecutiveReadFailures_));
                consecutiveReadFailures_ = 0;
                consecutiveTimeouts_ = 0;
                co_await forceReinitialize(reason);
                needsReconfiguration_ = true;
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

QCoro::Task<KestruneCliResult> KestruneCliBridge::handleBusy(KestruneCliResult result, qint64 startedAt)
{
    const qint64 now = nowMs();
    if (vasRecreatedAt_ && now - *vasRecreatedAt_ < kSettleMs) {
        log(QStringLiteral("readPass: busy response ignored (VAS recreation in progress, %1ms since refresh)")
                .arg(now - *vasRecreatedAt_));
        co_return result;
    }
    const QString error = result.error.value_or(QString());
    if (result.retryAfterMs || now - startedAt < kImmediateBusyMs) {
        if (!busyStreakStartedAt_) {
            busyStreakStartedAt_ = now;
        }
        if (now - *busyStreakStartedAt_ < kBusyStreakMs || isCardParked()) {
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
    if (isCardParked()) {
        log(QStringLiteral("readPass: busy while a card is parked on the reader — not escalating"));
        co_return result;
    }
    const int n = ++busyCount_;
    log(QStringLiteral("readPass: busy response #%1 (gbActive=%2, gbTimeouts=%3)")
            .arg(n)
            .arg(googleCircuitBreakerActive_ ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(consecutiveGoogleTimeouts_ ? QString::number(*consecutiveGoogleTimeouts_) : QStringLiteral("?")));
    if (busyCount_ < kBusyCascade || isRestarting_) {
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
            .arg(uptimeHours_ ? QString::number(*uptimeHours_) : QStringLiteral("?"))
            .arg(memoryMB_ ? QString::number(*memoryMB_) : QStringLiteral("?")));
    busyCount_ = 0;
    lastSoftRefreshAt_ = nowMs();
    const bool refreshed = co_await refresh();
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
    if (!inlineRestartAllowed(reason)) {
        co_return KestruneCliResult::fromBridge(kCooldown, kDeferredMessage);
    }
    log(QStringLiteral("readPass: %1 consecutive soft refresh failures — escalating to full reinitialize").arg(f));
    softRefreshFailures_ = 0;
    co_await forceReinitialize(reason);
    needsReconfiguration_ = true;
    co_return KestruneCliResult::fromBridge(kRestarting,
                                            QStringLiteral("CLI restarted after consecutive busy responses"));
}

QCoro::Task<KestruneCliResult> KestruneCliBridge::handleVasBusy(KestruneCliResult result)
{
    ++consecutiveTimeouts_;
    const int n = ++vasBusyCount_;
    const qint64 backoff = n == 1 ? 500 : n == 2 ? 1'000 : 2'000;
    log(QStringLiteral("readPass: VasBusy #%1, backoff %2ms").arg(n).arg(backoff));
    co_await writeFireAndForget(QStringLiteral("abort"), cliCommand("abort"));
    co_await clock_->sleep(backoff);
    if (vasBusyCount_ < kVasBusyCascade || isRestarting_ || isCardParked()) {
        co_return result;
    }
    log(QStringLiteral("readPass: VasBusy cascade (%1 consecutive) — attempting soft refresh first")
            .arg(vasBusyCount_));
    vasBusyCount_ = 0;
    const bool refreshed = co_await refresh();
    if (refreshed) {
        log(QStringLiteral("readPass: soft refresh cleared VasBusy cascade without process restart"));
        co_return KestruneCliResult::fromBridge(kCooldown, QStringLiteral("Recovered via soft refresh"));
    }
    const QString reason = QStringLiteral("VasBusy cascade, soft refresh failed");
    if (!inlineRestartAllowed(reason)) {
        co_return KestruneCliResult::fromBridge(kCooldown, kDeferredMessage);
    }
    log(QStringLiteral("readPass: soft refresh failed — escalating to full reinitialize"));
    co_await forceReinitialize(reason);
    needsReconfiguration_ = true;
    co_return KestruneCliResult::fromBridge(kRestarting, QStringLiteral("CLI restarted after VasBusy cascade"));
}

} // namespace merovin
