#include "app/services/reader/kestrune_cli_channel.h"

#include "app/services/reader/cli_commands.h"
#include "app/services/reader/cli_reply_match.h"
#include "app/services/reader/cli_reply_route.h"
#include "app/services/reader/cli_reply_summary.h"
#include "app/utils/exception_text.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"
#include "platform/process/child_process.h"

#include <QPointer>
#include <algorithm>

namespace merovin {

namespace {

const QStringList& preemptingCommands()
{
    static const QStringList commands = {QStringLiteral("configure_apple"),
                                         QStringLiteral("configure_google"),
                                         QStringLiteral("set_ltpk"),
                                         QStringLiteral("gen_encrypted_ltpk"),
                                         QStringLiteral("refresh"),
                                         QStringLiteral("get_reader_info"),
                                         QStringLiteral("get_status"),
                                         QStringLiteral("heartbeat"),
                                         QStringLiteral("list_readers"),
                                         QStringLiteral("enter_emulation"),
                                         QStringLiteral("exit_emulation"),
                                         QStringLiteral("write_emulation_url"),
                                         QStringLiteral("get_emulation_status")};
    return commands;
}

// How long a timed-out read's tool has to say whether the read still runs.
constexpr qint64 kStuckReadProbeMs = 2'000;

Json busyReply()
{
    return cliErrorReply("busy", QStringLiteral("Another command is in progress"));
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

KestruneCliChannel::KestruneCliChannel(Clock& clock, BridgeLog& log, KestruneCliChannelHost& host,
                                       std::function<void(const Json&)> onReply)
    : clock_(clock), log_(log), host_(host), onReply_(std::move(onReply))
{
}

void KestruneCliChannel::noteAnswered()
{
    lastAnsweredAt_ = nowMs();
}

void KestruneCliChannel::noteVasRecreated()
{
    vasRecreatedAt_ = nowMs();
}

void KestruneCliChannel::abandonCommand(const Json& reply)
{
    discardNextReply_ = true;
    timedOutCommand_ = currentCommand_;
    completePending(reply);
}

void KestruneCliChannel::resetForNewProcess()
{
    commandInProgress_ = false;
    discardNextReply_ = false;
    consecutiveTimeouts_ = 0;
}

void KestruneCliChannel::endCommand()
{
    commandInProgress_ = false;
    currentCommand_.reset();
}

void KestruneCliChannel::close()
{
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
}

QCoro::Task<> KestruneCliChannel::waitForWriter(qint64 limitMs)
{
    if (!stdinLock_ || stdinLock_->isCompleted()) {
        co_return;
    }
    auto lock = *stdinLock_;
    bool timedOut = false;
    try {
        co_await withTimeout(lock.wait(), limitMs, clock_);
    } catch (const TimeoutError&) {
        timedOut = true;
    }
    if (timedOut) {
        log(QStringLiteral("dispose: stdin lock held by another writer — breaking lock to send quit"));
        releaseWriteLock(lock);
    }
}

void KestruneCliChannel::releaseWriter()
{
    if (stdinLock_) {
        releaseWriteLock(*stdinLock_);
    }
}

void KestruneCliChannel::endWaits()
{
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

QCoro::Task<std::optional<Json>> KestruneCliChannel::awaitFirstReply(qint64 limitMs)
{
    Completion<Json> ready;
    pendingReply_ = ready;
    std::optional<Json> answer;
    try {
        answer = co_await withTimeout(ready.wait(), limitMs, clock_);
    } catch (const TimeoutError&) {
    }
    if (pendingReply_ && *pendingReply_ == ready) {
        pendingReply_.reset();
    }
    ready.complete(cliErrorReply("timeout"));
    co_return answer;
}

QCoro::Task<bool> KestruneCliChannel::writeQuietly(QString operation, Json line)
{
    try {
        co_await write(QString::fromStdString(toText(line)));
        co_return true;
    } catch (...) {
        traceBridge(QStringLiteral("KestruneCliBridge: ") + operation + QStringLiteral(" error: ") +
                    exceptionText(std::current_exception()));
    }
    co_return false;
}

void KestruneCliChannel::releaseChannel(quint64 claim)
{
    // Only the command that holds the channel frees it: a forced clear may have let another one in.
    if (channelClaim_ == claim) {
        commandInProgress_ = false;
        currentCommand_.reset();
    }
}

void KestruneCliChannel::completePending(const Json& reply)
{
    if (pendingReply_ && !pendingReply_->isCompleted()) {
        pendingReply_->complete(reply);
    }
}

QCoro::Task<Json> KestruneCliChannel::send(Json command, qint64 timeoutMs)
{
    const QString cmd = QString::fromStdString(jsonString(command, "cmd", ""));
    if (!host_.isInitialized()) {
        const std::optional<Completion<bool>> starting = host_.startInFlight();
        if (!starting) {
            log(QStringLiteral("_sendCommand: not initialized (isInitialized=") + flagText(host_.initializedFlag()) +
                QStringLiteral(", process=") +
                (host_.process() ? QString::number(host_.currentPid()) : QStringLiteral("null")) + QLatin1Char(')'));
            co_return cliErrorReply("not_initialized", QStringLiteral("Bridge not initialized"));
        }
        log(QStringLiteral("_sendCommand: not initialized yet (init in flight) — waiting up to 5s before failing"));
        auto running = *starting;
        bool ok = false;
        std::optional<QString> waitError;
        try {
            ok = co_await withTimeout(running.wait(), 5'000, clock_);
        } catch (const TimeoutError&) {
            ok = false;
        } catch (...) {
            waitError = exceptionText(std::current_exception());
        }
        if (waitError) {
            log(QStringLiteral("_sendCommand: init wait threw: ") + *waitError);
            co_return cliErrorReply("not_initialized", QStringLiteral("Bridge initialize() wait error: ") + *waitError);
        }
        if (!ok || !host_.isInitialized()) {
            log(QStringLiteral(
                    "_sendCommand: init wait completed but bridge still not ready (ok=%1, isInit=%2, pid=%3)")
                    .arg(flagText(ok), flagText(host_.initializedFlag()), QString::number(host_.currentPid())));
            co_return cliErrorReply("not_initialized",
                                    QStringLiteral("Bridge initialize() failed during command wait"));
        }
    }
    if (commandInProgress_) {
        if (cmd == QStringLiteral("read_pass")) {
            log(QStringLiteral("_sendCommand: busy"));
            co_return busyReply();
        }
        const bool preempting = preemptingCommands().contains(cmd);
        if (preempting) {
            std::optional<QString> abortError;
            try {
                co_await write(QStringLiteral("{\"cmd\":\"abort\"}"));
            } catch (...) {
                abortError = exceptionText(std::current_exception());
            }
            if (abortError) {
                log(QStringLiteral("_sendCommand: abort send failed: ") + *abortError);
            } else {
                log(QStringLiteral("_sendCommand: sent abort to preempt for ") + cmd);
            }
        }
        const qint64 limit = preempting ? 6'000 : 500;
        const qint64 start = nowMs();
        while (commandInProgress_ && nowMs() - start < limit) {
            co_await clock_.sleep(50);
        }
        const qint64 waited = nowMs() - start;
        if (commandInProgress_) {
            log(QStringLiteral("_sendCommand: busy (waited %1ms, cmd=%2)").arg(waited).arg(cmd));
            co_return busyReply();
        }
        log(QStringLiteral("_sendCommand: was busy, now free after %1ms (cmd=%2)").arg(waited).arg(cmd));
        if (!host_.isInitialized()) {
            log(QStringLiteral("_sendCommand: bridge disposed during busy-wait (cmd=%1)").arg(cmd));
            co_return cliErrorReply("not_initialized", QStringLiteral("Bridge disposed during command wait"));
        }
    }

    commandInProgress_ = true;
    currentCommand_ = cmd;
    const quint64 claim = ++channelClaim_;
    if (host_.process()->processId() != host_.currentPid()) {
        log(QStringLiteral("_sendCommand: PID MISMATCH! process.pid=%1, _currentPid=%2")
                .arg(host_.process()->processId())
                .arg(host_.currentPid()));
        pendingReply_.reset();
        releaseChannel(claim);
        co_return cliErrorReply("pid_mismatch", QStringLiteral("Process PID mismatch - stale reference"));
    }
    discardNextReply_ = false;
    ++commandSeq_;
    commandStartedAt_ = nowMs();
    Completion<Json> pending;
    pendingReply_ = pending;
    const QString line = QString::fromStdString(toText(command));
    if (cmd != QStringLiteral("read_pass")) {
        log(QStringLiteral("_sendCommand: process=%1, seq=%2, cmd=%3")
                .arg(host_.currentPid())
                .arg(commandSeq_)
                .arg(cmd));
    }
    std::optional<QString> failure;
    try {
        co_await write(line);
    } catch (...) {
        failure = exceptionText(std::current_exception());
        log(QStringLiteral("_sendCommand: write FAILED: ") + *failure);
    }
    if (!failure) {
        std::optional<Json> answer;
        try {
            answer = co_await withTimeout(pending.wait(), timeoutMs, clock_);
        } catch (const TimeoutError&) {
        } catch (...) {
            failure = exceptionText(std::current_exception());
        }
        if (answer) {
            lastAnsweredAt_ = nowMs();
            consecutiveTimeouts_ = 0;
            releaseChannel(claim);
            co_return *answer;
        }
        if (!failure) {
            log(QStringLiteral("_sendCommand: TIMEOUT waiting for response after %1ms").arg(timeoutMs));
            if (pendingReply_ && *pendingReply_ == pending) {
                pendingReply_.reset();
            }
            // Nothing can answer it now: end the abandoned wait.
            pending.complete(cliErrorReply("timeout", QStringLiteral("Command timed out")));
            ++consecutiveTimeouts_;
            discardNextReply_ = true;
            timedOutCommand_ = cmd;
            log(QStringLiteral("_sendCommand: Sending abort to cancel pending operation"));
            std::optional<QString> abortError;
            try {
                co_await write(QStringLiteral("{\"cmd\":\"abort\"}"));
                co_await clock_.sleep(500);
            } catch (...) {
                abortError = exceptionText(std::current_exception());
            }
            if (abortError) {
                log(QStringLiteral("_sendCommand: abort failed: ") + *abortError);
            }
            // A tool that answers no status after a read timed out is frozen, and one whose status says it still
            // polls after a second aborted read holds every later command behind that read: either starts again
            // now, not after more time-outs.
            std::optional<QString> stuck;
            if (cmd == QStringLiteral("read_pass") && host_.isInitialized() && !host_.isRestarting()) {
                QCoro::Task<std::optional<Json>> probing = probeStatus(kStuckReadProbeMs);
                const std::optional<Json> status = co_await std::move(probing);
                if (!status) {
                    stuck = QStringLiteral("no status after a read_pass timeout");
                } else if (jsonBool(*status, "isPolling") == true && consecutiveTimeouts_ >= 2) {
                    stuck = QStringLiteral("read_pass still running after its abort");
                }
            }
            if ((stuck || consecutiveTimeouts_ >= 3) && !host_.isRestarting()) {
                const QString reason =
                    stuck ? *stuck : QStringLiteral("3 consecutive command timeouts (") + cmd + QLatin1Char(')');
                if (host_.inlineRestartAllowed(reason)) {
                    log(stuck ? QStringLiteral("_sendCommand: ") + *stuck + QStringLiteral(", forcing CLI restart")
                              : QStringLiteral("_sendCommand: Too many consecutive timeouts (%1), forcing CLI restart")
                                    .arg(consecutiveTimeouts_));
                    consecutiveTimeouts_ = 0;
                    host_.restartSoon(reason);
                }
            }
            releaseChannel(claim);
            Json reply = cliErrorReply("timeout", QStringLiteral("Command timed out"));
            reply["noReply"] = true;
            co_return reply;
        }
    }
    traceBridge(QStringLiteral("Command failed, checking process health: ") + *failure);
    if (pendingReply_ && *pendingReply_ == pending) {
        pendingReply_.reset();
    }
    if (!host_.process() || !host_.process()->isRunning()) {
        host_.markNotRunning();
    }
    releaseChannel(claim);
    co_return cliErrorReply("send_failed", *failure);
}

void KestruneCliChannel::releaseWriteLock(const Completion<void>& lock)
{
    if (stdinLock_ && *stdinLock_ == lock) {
        stdinLock_.reset();
    }
    Completion<void>(lock).complete();
}

QCoro::Task<> KestruneCliChannel::write(QString line)
{
    const qint64 start = nowMs();
    while (stdinLock_ && !stdinLock_->isCompleted()) {
        auto held = *stdinLock_;
        const qint64 left = 3'000 - (nowMs() - start);
        bool timedOut = left <= 0;
        if (!timedOut) {
            try {
                co_await withTimeout(held.wait(), left, clock_);
            } catch (const TimeoutError&) {
                timedOut = true;
            }
        }
        if (timedOut) {
            log(QStringLiteral("_writeToStdin: stdin lock held >3s (frozen process?) — breaking lock"));
            releaseWriteLock(held);
            break;
        }
    }
    QPointer<ChildProcess> process = host_.process();
    if (!process) {
        throw Error({"reader", "no-process"}, "Process is null - cannot write to stdin");
    }
    Completion<void> mine;
    stdinLock_ = mine;
    if (!process->writeLine(line)) {
        releaseWriteLock(mine);
        throw Error({"reader", "write-failed"}, "writing to the CLI's stdin failed");
    }
    bool flushed = false;
    try {
        flushed = co_await process->flush(2'000);
    } catch (...) {
        releaseWriteLock(mine);
        throw;
    }
    if (!flushed) {
        log(QStringLiteral("_writeToStdin: flush timed out (CLI process likely frozen)"));
    }
    releaseWriteLock(mine);
}

void KestruneCliChannel::handleStdoutLine(const QString& rawLine)
{
    const QString line = rawLine.trimmed();
    if (line.isEmpty()) {
        return;
    }
    if (!line.startsWith(QLatin1Char('{'))) {
        traceBridge(QStringLiteral("library output: ") + line);
        return;
    }
    const auto parsed = parseJson(line.toStdString());
    if (!parsed || !parsed->is_object()) {
        log(QStringLiteral("Failed to parse JSON: ") + line + QStringLiteral(", error: not a JSON object"));
        return;
    }
    const Json& reply = *parsed;
    const bool probeWaiting = probeInFlight_ && !probeInFlight_->isCompleted();
    const CliReplyRoute route = routeCliReply(reply, timedOutCommand_, discardNextReply_, fireAndForgetPending_ > 0,
                                              currentCommand_, probeWaiting);
    const auto code = jsonString(reply, "error");
    if (route == CliReplyRoute::lateStatus) {
        log(QStringLiteral("Late get_status reply dropped (its liveness probe had timed out; in flight: ") +
            currentCommand_.value_or(QStringLiteral("none")) + QLatin1Char(')'));
    } else if (route != CliReplyRoute::probe && code != std::string("timeout") && code != std::string("no_pass") &&
               code != std::string("no_card")) {
        log(QStringLiteral("Received: ") + formatCliReplyForLog(reply));
    }
    onReply_(reply);

    switch (route) {
    case CliReplyRoute::probe:
        probeInFlight_->complete(reply);
        break;
    case CliReplyRoute::lateStatus:
    case CliReplyRoute::abortAck:
        break;
    case CliReplyRoute::discard: {
        discardNextReply_ = false;
        const auto walletType = jsonString(reply, "walletType");
        if (jsonString(reply, "status") == std::string("ok") && walletType && !walletType->empty()) {
            log(QStringLiteral("RECOVERING late card response (") + QString::fromStdString(*walletType) +
                QStringLiteral(") after timeout"));
        }
        break;
    }
    case CliReplyRoute::fireAndForget:
        --fireAndForgetPending_;
        break;
    case CliReplyRoute::pending:
        deliverPending(reply);
        break;
    }
}

void KestruneCliChannel::deliverPending(const Json& reply)
{
    const auto code = jsonString(reply, "error");
    const bool waiting = commandInProgress_ && pendingReply_ && !pendingReply_->isCompleted();
    if (jsonString(reply, "status") == std::string("error") && vasRecreatedAt_ && code && !waiting) {
        const qint64 since = nowMs() - *vasRecreatedAt_;
        static const std::vector<std::string> suppressed = {"timeout", "no_pass", "no_card", "reader_busy", "busy"};
        if (since <= 249 && std::find(suppressed.begin(), suppressed.end(), *code) != suppressed.end()) {
            log(QStringLiteral("Suppressing unsolicited error during VAS recreation (%1ms since recreation): ")
                    .arg(since) +
                QString::fromStdString(*code));
            return;
        }
    }
    if (waiting && currentCommand_ && isCliReplyOutOfStep(*currentCommand_, reply)) {
        // Every later answer would belong to the command before it: the tool starts again.
        const QString reason = QStringLiteral("channel out of step: ") + *currentCommand_ +
                               QStringLiteral(" got the reply of another command");
        log(QStringLiteral("ERROR: ") + reason);
        completePending(cliErrorReply("out_of_step", reason));
        host_.restartSoonUnlessChanged(reason);
        return;
    }
    completePending(reply);
}

QCoro::Task<std::optional<Json>> KestruneCliChannel::probeStatus(qint64 limitMs)
{
    if (!host_.isInitialized() || host_.isRestarting() || host_.isTearingDown()) {
        co_return std::nullopt;
    }
    if (probeInFlight_ && !probeInFlight_->isCompleted()) {
        auto running = *probeInFlight_;
        std::optional<Json> reply;
        try {
            reply = co_await withTimeout(running.wait(), limitMs, clock_);
        } catch (...) {
        }
        if (reply && jsonString(*reply, "status") == std::string("ok")) {
            co_return reply;
        }
        co_return std::nullopt;
    }
    Completion<Json> mine;
    probeInFlight_ = mine;
    const qint64 start = nowMs();
    std::optional<Json> reply;
    std::optional<QString> failure;
    bool timedOut = false;
    try {
        co_await write(QStringLiteral("{\"cmd\":\"get_status\"}"));
        reply = co_await withTimeout(mine.wait(), limitMs, clock_);
    } catch (const TimeoutError&) {
        timedOut = true;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (probeInFlight_ && *probeInFlight_ == mine) {
        probeInFlight_.reset();
    }
    mine.complete(cliErrorReply("timeout"));
    if (timedOut) {
        log(QStringLiteral("Liveness probe: no get_status reply within %1ms (in flight: ").arg(limitMs) +
            currentCommand_.value_or(QStringLiteral("none")) + QLatin1Char(')'));
        co_return std::nullopt;
    }
    if (failure) {
        log(QStringLiteral("Liveness probe failed after %1ms: ").arg(nowMs() - start) + *failure);
        co_return std::nullopt;
    }
    if (reply && jsonString(*reply, "status") == std::string("ok")) {
        co_return reply;
    }
    co_return std::nullopt;
}

} // namespace merovin
