/*
 * Commands go out as JSON lines on the tool's input, and the lines it prints come back to
 * whichever wait they belong to. send() gets past a start in progress and a busy channel, takes a
 * numbered claim, and exchange() writes the line and suspends on pendingReply_. handleStdoutLine()
 * routes a parsed reply to that wait, to a liveness probe, or to nobody. Aborts, probes and
 * unawaited lines go around the claim but still take turns at stdinLock_. Since state can change
 * at each co_await, the code holds copies of completions and compares them, or the claim number,
 * before it clears shared members.
 */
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

// Commands worth interrupting a running one for: awaitTurn() writes an abort for them and waits up
// to 6 s, whereas others get 500 ms and no abort. read_pass is refused before this list is
// consulted, so adding it here would change nothing.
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

// onReply gets each parsed reply object before it is routed, including replies that the channel
// then drops.
KestruneCliChannel::KestruneCliChannel(Clock& clock, BridgeLog& log, KestruneCliChannelHost& host,
                                       std::function<void(const Json&)> onReply)
    : clock_(clock), log_(log), host_(host), onReply_(std::move(onReply))
{
}

// Opens the short window in which deliverPending() drops certain errors that no command waits for.
void KestruneCliChannel::noteVasRecreated()
{
    vasRecreatedAt_ = nowMs();
}

// A read card counts as a sign of life and also opens the suppression window, so both times are
// taken from a single clock reading.
void KestruneCliChannel::noteCardRead()
{
    consecutiveTimeouts_ = 0;
    lastAnsweredAt_ = nowMs();
    vasRecreatedAt_ = lastAnsweredAt_;
}

void KestruneCliChannel::noteReadAnswered()
{
    consecutiveTimeouts_ = 0;
}

// Raises the same counter as a command time-out, so failures noted here bring the restart limits
// in recoverFromTimeout() closer. The restart decision itself is made there, after a time-out.
void KestruneCliChannel::noteReadFailed()
{
    ++consecutiveTimeouts_;
}

// Leaves pendingReply_ and channelClaim_ alone. freed_ is emptied before it is completed, so a
// command that resumes inside complete() and stores its own freed_ does not lose it.
void KestruneCliChannel::setFree()
{
    commandInProgress_ = false;
    currentCommand_.reset();
    // Last: a command waiting for its turn claims the channel from inside this call.
    if (auto freed = std::exchange(freed_, std::nullopt)) {
        freed->complete();
    }
}

void KestruneCliChannel::expectLateReply(const QString& cmd)
{
    discardNextReply_ = true;
    timedOutCommand_ = cmd;
    // An existing completion is kept, because waitForLateReply() may already be suspended on it
    // and a replacement would leave that waiter to its time-out.
    if (!lateReply_) {
        lateReply_ = Completion<void>();
    }
}

// Disarms the discard and wakes waitForLateReply(). timedOutCommand_ keeps its value and is still
// passed to the routing.
void KestruneCliChannel::stopDiscarding()
{
    discardNextReply_ = false;
    if (auto late = std::exchange(lateReply_, std::nullopt)) {
        late->complete();
    }
}

// Ends the held command with the given reply and frees the channel at once, without waiting for
// that command to resume.
void KestruneCliChannel::release(const Json& reply)
{
    // The held command's own release comes to nothing now: the next command may already hold the channel then.
    ++channelClaim_;
    if (auto pending = std::exchange(pendingReply_, std::nullopt)) {
        pending->complete(reply);
    }
    setFree();
}

// Unlike resetForRestart(), this also gives up on a late reply, and it keeps vasRecreatedAt_. The
// raised claim keeps a command from before the reset from freeing the channel under a later one.
void KestruneCliChannel::resetForNewProcess()
{
    stopDiscarding();
    consecutiveTimeouts_ = 0;
    ++channelClaim_;
    setFree();
}

void KestruneCliChannel::resetForRestart()
{
    consecutiveTimeouts_ = 0;
    vasRecreatedAt_.reset();
    ++channelClaim_;
    setFree();
}

// Frees without raising the claim. The former holder may free once more, which is harmless until
// the next send() raises the claim and makes the old number stale.
void KestruneCliChannel::endCommand()
{
    setFree();
}

// Ends the waiting command and the probe as disposed. The input lock is left in place, since
// waitForWriter() deals with a writer that is still busy.
void KestruneCliChannel::close()
{
    if (pendingReply_) {
        log(QStringLiteral("Tool going: its waiting command ends as disposed"));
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
    // Works on a copy, because stdinLock_ may name another writer's lock by the time this wait
    // ends; only the lock seen here is broken.
    auto lock = *stdinLock_;
    bool timedOut = false;
    try {
        co_await withTimeout(lock.wait(), limitMs, clock_);
    } catch (const TimeoutError&) {
        timedOut = true;
    }
    if (timedOut) {
        log(QStringLiteral("Tool going: another writer holds its input, breaking the lock to send quit"));
        releaseWriteLock(lock);
    }
}

void KestruneCliChannel::releaseWriter()
{
    if (stdinLock_) {
        releaseWriteLock(*stdinLock_);
    }
}

// Wakes whoever is suspended on the channel, emptying each member before completing it so that
// resumed code does not find it again. A command in waitUntilFree() then sees no freed_, leaves
// its loop, and is told busy if commandInProgress_ is still set.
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
    if (auto freed = std::exchange(freed_, std::nullopt)) {
        freed->complete();
    }
    if (auto late = std::exchange(lateReply_, std::nullopt)) {
        late->complete();
    }
}

// Waits for a reply to which no command was written, and answers none on time-out.
// commandInProgress_ stays as it is, so with no command running deliverPending() skips the
// out-of-step check and hands over what it gets.
QCoro::Task<std::optional<Json>> KestruneCliChannel::awaitFirstReply(qint64 limitMs)
{
    Completion<Json> ready;
    pendingReply_ = ready;
    std::optional<Json> answer;
    try {
        answer = co_await withTimeout(ready.wait(), limitMs, clock_);
    } catch (const TimeoutError&) {
    } catch (...) {
        if (pendingReply_ && *pendingReply_ == ready) {
            pendingReply_.reset();
        }
        throw;
    }
    // Another wait may have taken the member meanwhile, so it is cleared only while it still holds
    // this one.
    if (pendingReply_ && *pendingReply_ == ready) {
        pendingReply_.reset();
    }
    ready.complete(cliErrorReply("timeout"));
    co_return answer;
}

// Turns a failed write into false plus a trace line. Cancellation is passed on, as swallowing it
// would let a cancelled caller carry on.
QCoro::Task<bool> KestruneCliChannel::writeQuietly(QString operation, Json line)
{
    try {
        co_await write(QString::fromStdString(toText(line)));
        co_return true;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        traceBridge(QStringLiteral("KestruneCliBridge: ") + operation + QStringLiteral(" error: ") +
                    exceptionText(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<bool> KestruneCliChannel::writeUnawaited(QString operation, Json line)
{
    // Counted before the write, because the reply can arrive while write() is still flushing and
    // the routing needs a count above zero to recognise it. The count is taken back when the write
    // fails, as no reply is then expected.
    ++fireAndForgetPending_;
    bool written = false;
    try {
        written = co_await writeQuietly(std::move(operation), std::move(line));
    } catch (...) {
        --fireAndForgetPending_;
        throw;
    }
    if (!written) {
        --fireAndForgetPending_;
    }
    co_return written;
}

// The limit covers the whole wait and not one round. With 6000 ms, if the channel comes free after
// 2000 ms but another waiter claims it first, the next round has 4000 ms left.
QCoro::Task<bool> KestruneCliChannel::waitUntilFree(qint64 limitMs)
{
    const qint64 start = nowMs();
    while (commandInProgress_ && freed_) {
        const qint64 left = limitMs - (nowMs() - start);
        if (left <= 0) {
            break;
        }
        // The member is emptied on release and refilled by the next command, so the wait needs its
        // own copy.
        auto freed = *freed_;
        try {
            co_await withTimeout(freed.wait(), left, clock_);
        } catch (const TimeoutError&) {
            break;
        }
    }
    co_return !commandInProgress_;
}

// True means that no late reply is due, which is also the immediate answer when no discard was
// armed.
QCoro::Task<bool> KestruneCliChannel::waitForLateReply(qint64 limitMs)
{
    if (discardNextReply_ && lateReply_) {
        auto late = *lateReply_;
        try {
            co_await withTimeout(late.wait(), limitMs, clock_);
        } catch (const TimeoutError&) {
        }
    }
    co_return !discardNextReply_;
}

// Asks the tool to stop and gives the command 1 s to end by itself, then ends it with the given
// reply. A further wait of up to 7 s lets the late answer arrive, so the two waits can take 8 s on
// top of the write. A failed write is logged and the freeing goes on regardless.
QCoro::Task<> KestruneCliChannel::abortCommand(Json reply)
{
    if (!commandInProgress_) {
        co_return;
    }
    const qint64 start = nowMs();
    std::optional<QString> failure;
    try {
        co_await write(QStringLiteral("{\"cmd\":\"abort\"}"));
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        failure = exceptionText(std::current_exception());
    }
    log(failure ? QStringLiteral("Abort could not be written: ") + *failure : QStringLiteral("Abort sent"));
    const bool freed = co_await waitUntilFree(1'000);
    if (!freed) {
        if (waitingForTool()) {
            log(QStringLiteral("Abort: ending the waiting command"));
            // Armed before the command is completed, so that the tool's real answer, still to
            // come, is already marked for dropping when the caller resumes.
            expectLateReply(currentCommand_.value_or(QString()));
            completePending(reply);
        }
        // The command may still hold the channel, for example while it is busy in
        // recoverFromTimeout() and has no open reply wait. The new claim makes its own release
        // come to nothing.
        if (commandInProgress_) {
            log(QStringLiteral("Abort: the command holds on, freeing the channel"));
            ++channelClaim_;
            setFree();
        }
    }
    log(QStringLiteral("Abort: waiting for the tool to finish its PC/SC operations"));
    const bool settled = co_await waitForLateReply(7'000);
    if (settled) {
        log(QStringLiteral("Abort: no late reply is due, the tool is ready"));
    } else {
        log(QStringLiteral("Abort: no late reply after %1ms, no longer waiting for it").arg(nowMs() - start));
        stopDiscarding();
    }
    log(QStringLiteral("Abort: finished after %1ms").arg(nowMs() - start));
}

void KestruneCliChannel::releaseChannel(quint64 claim)
{
    // Only the command that holds the channel frees it: a forced clear may have let another one in.
    if (channelClaim_ == claim) {
        setFree();
    }
}

// A completed reply wait stays in pendingReply_ until it is replaced or cleared, so the check
// keeps a second reply from completing it again.
void KestruneCliChannel::completePending(const Json& reply)
{
    if (pendingReply_ && !pendingReply_->isCompleted()) {
        pendingReply_->complete(reply);
    }
}

// None means the command may go ahead; otherwise the answer is the error reply to return. With no
// start in flight it refuses at once, as there is nothing to wait for.
QCoro::Task<std::optional<Json>> KestruneCliChannel::awaitStart(QString cmd)
{
    const std::optional<Completion<bool>> starting = host_.startInFlight();
    if (!starting) {
        log(QStringLiteral("%1 refused: the tool is not up (initialized=%2, process=%3)")
                .arg(cmd, flagText(host_.initializedFlag()),
                     host_.process() ? QString::number(host_.currentPid()) : QStringLiteral("none")));
        co_return cliErrorReply("not_initialized", QStringLiteral("Bridge not initialized"));
    }
    log(QStringLiteral("%1 waits up to 5s for the tool's start in progress").arg(cmd));
    auto running = *starting;
    bool ok = false;
    std::optional<QString> waitError;
    try {
        ok = co_await withTimeout(running.wait(), 5'000, clock_);
    } catch (const TimeoutError&) {
        ok = false;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        waitError = exceptionText(std::current_exception());
    }
    if (waitError) {
        log(QStringLiteral("Waiting for the tool's start failed: ") + *waitError);
        co_return cliErrorReply("not_initialized", QStringLiteral("Bridge initialize() wait error: ") + *waitError);
    }
    // The start's own result is not enough: the tool may have gone down again between the start's
    // completion and this point.
    if (!ok || !host_.isInitialized()) {
        log(QStringLiteral("The tool is still not up after its start (ok=%1, initialized=%2, pid=%3)")
                .arg(flagText(ok), flagText(host_.initializedFlag()), QString::number(host_.currentPid())));
        co_return cliErrorReply("not_initialized", QStringLiteral("Bridge initialize() failed during command wait"));
    }
    co_return std::nullopt;
}

// Same contract as awaitStart(): none means go ahead. A read_pass never waits or interrupts, so
// reads cannot queue up behind another command.
QCoro::Task<std::optional<Json>> KestruneCliChannel::awaitTurn(QString cmd)
{
    if (cmd == QStringLiteral("read_pass")) {
        log(QStringLiteral("read_pass refused: another command is in progress"));
        co_return busyReply();
    }
    const bool preempting = preemptingCommands().contains(cmd);
    if (preempting) {
        std::optional<QString> abortError;
        try {
            // Written while another command holds the channel. That is allowed because write() has
            // its own lock, and a failure is only logged since the running command may still end
            // in time.
            co_await write(QStringLiteral("{\"cmd\":\"abort\"}"));
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                throw;
            }
            abortError = exceptionText(std::current_exception());
        }
        if (abortError) {
            log(QStringLiteral("Abort to make way for %1 could not be written: ").arg(cmd) + *abortError);
        } else {
            log(QStringLiteral("Abort sent to make way for ") + cmd);
        }
    }
    const qint64 start = nowMs();
    const bool freed = co_await waitUntilFree(preempting ? 6'000 : 500);
    const qint64 waited = nowMs() - start;
    if (!freed) {
        log(QStringLiteral("%1 refused as busy after waiting %2ms").arg(cmd).arg(waited));
        co_return busyReply();
    }
    log(QStringLiteral("Channel came free for %1 after %2ms").arg(cmd).arg(waited));
    // Up to 6 s may have passed since send() checked this.
    if (!host_.isInitialized()) {
        log(QStringLiteral("The tool went down while %1 waited for the channel").arg(cmd));
        co_return cliErrorReply("not_initialized", QStringLiteral("Bridge disposed during command wait"));
    }
    co_return std::nullopt;
}

QCoro::Task<Json> KestruneCliChannel::send(Json command, qint64 timeoutMs)
{
    const QString cmd = QString::fromStdString(jsonString(command, "cmd", ""));
    if (!host_.isInitialized()) {
        QCoro::Task<std::optional<Json>> starting = awaitStart(cmd);
        const std::optional<Json> refused = co_await std::move(starting);
        if (refused) {
            Json reply = *refused;
            co_return reply;
        }
    }
    // Checked after the start wait, because several commands may have waited for the same start
    // and the first to resume has claimed the channel by now.
    if (commandInProgress_) {
        QCoro::Task<std::optional<Json>> turn = awaitTurn(cmd);
        const std::optional<Json> refused = co_await std::move(turn);
        if (refused) {
            Json reply = *refused;
            co_return reply;
        }
    }

    // No co_await may come between the checks above and this claim; a suspension there would let
    // two commands take the channel together.
    commandInProgress_ = true;
    currentCommand_ = cmd;
    freed_ = Completion<void>();
    // The number tells this command's hold from later ones. If it is 7, a forced clear makes it 8
    // and the next command takes 9, so this command's releaseChannel(7) frees nothing.
    const quint64 claim = ++channelClaim_;
    // The held process object and the host's current id can disagree. The command is then refused
    // before anything is written, so no reply becomes due.
    if (host_.process()->processId() != host_.currentPid()) {
        log(QStringLiteral("%1 refused: the held process %2 is not the current one (%3)")
                .arg(cmd)
                .arg(host_.process()->processId())
                .arg(host_.currentPid()));
        pendingReply_.reset();
        releaseChannel(claim);
        co_return cliErrorReply("pid_mismatch", QStringLiteral("Process PID mismatch - stale reference"));
    }
    QCoro::Task<Json> exchanging = exchange(std::move(command), cmd, timeoutMs, claim);
    Json reply = co_await std::move(exchanging);
    co_return reply;
}

QCoro::Task<Json> KestruneCliChannel::exchange(Json command, QString cmd, qint64 timeoutMs, quint64 claim)
{
    // A discard still armed from an earlier time-out could swallow this command's own answer. An
    // older reply that turns up after this is left to the routing and the out-of-step check.
    stopDiscarding();
    ++commandSeq_;
    commandStartedAt_ = nowMs();
    Completion<Json> pending;
    // Set before the write, because the answer can come in while write() is still flushing.
    pendingReply_ = pending;
    const QString line = QString::fromStdString(toText(command));
    if (cmd != QStringLiteral("read_pass")) {
        log(QStringLiteral("Sending %1 (process %2, seq %3)").arg(cmd).arg(host_.currentPid()).arg(commandSeq_));
    }
    std::optional<QString> failure;
    try {
        co_await write(line);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            abandonForCancel(pending, claim, false);
            throw;
        }
        failure = exceptionText(std::current_exception());
        log(QStringLiteral("Writing %1 failed: ").arg(cmd) + *failure);
    }
    std::optional<Json> answer;
    if (!failure) {
        try {
            answer = co_await withTimeout(pending.wait(), timeoutMs, clock_);
        } catch (const TimeoutError&) {
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                abandonForCancel(pending, claim, true);
                throw;
            }
            failure = exceptionText(std::current_exception());
        }
    }
    if (failure) {
        Json reply = failSend(*failure, pending, claim);
        co_return reply;
    }
    // An error reply counts as an answer as well: it shows the exchange completed, so the row of
    // time-outs starts again from zero.
    if (answer) {
        lastAnsweredAt_ = nowMs();
        consecutiveTimeouts_ = 0;
        releaseChannel(claim);
        Json reply = *answer;
        co_return reply;
    }
    log(QStringLiteral("No reply to %1 within %2ms").arg(cmd).arg(timeoutMs));
    if (pendingReply_ && *pendingReply_ == pending) {
        pendingReply_.reset();
    }
    // Nothing can answer it now: end the abandoned wait.
    pending.complete(cliErrorReply("timeout", QStringLiteral("Command timed out")));
    ++consecutiveTimeouts_;
    // Armed before the recovery, which suspends several times and during which the late answer may
    // arrive.
    expectLateReply(cmd);
    try {
        // The channel stays held during the recovery, so the caller waits longer than its limit. A
        // read_pass with 30000 ms can take a further 500 ms pause and 2000 ms probe, about 32500
        // ms plus the writes.
        co_await recoverFromTimeout(cmd);
    } catch (...) {
        releaseChannel(claim);
        throw;
    }
    releaseChannel(claim);
    Json reply = cliErrorReply("timeout", QStringLiteral("Command timed out"));
    // The tool can itself reply with the code "timeout"; this mark tells a missing reply apart
    // from such an answer.
    reply["noReply"] = true;
    co_return reply;
}

void KestruneCliChannel::abandonForCancel(const Completion<Json>& pending, quint64 claim, bool written)
{
    if (pendingReply_ && *pendingReply_ == pending) {
        pendingReply_.reset();
    }
    // The tool still answers a line it got: that answer is dropped when it comes, so that it answers nobody else.
    if (written && channelClaim_ == claim) {
        expectLateReply(currentCommand_.value_or(QString()));
    }
    releaseChannel(claim);
}

// The host is told that the tool is down only if the process is really gone, so a failed write to
// a living process does not end it for later commands.
Json KestruneCliChannel::failSend(const QString& failure, const Completion<Json>& pending, quint64 claim)
{
    traceBridge(QStringLiteral("Command failed, checking process health: ") + failure);
    if (pendingReply_ && *pendingReply_ == pending) {
        pendingReply_.reset();
    }
    if (!host_.process() || !host_.process()->isRunning()) {
        host_.markNotRunning();
    }
    releaseChannel(claim);
    return cliErrorReply("send_failed", failure);
}

QCoro::Task<> KestruneCliChannel::recoverFromTimeout(QString cmd)
{
    log(QStringLiteral("Sending abort for the timed-out ") + cmd);
    std::optional<QString> abortError;
    try {
        co_await write(QStringLiteral("{\"cmd\":\"abort\"}"));
        // Gives the tool a moment to act on the abort before its status is asked for; without it
        // the status could still show the read running.
        co_await clock_.sleep(500);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        abortError = exceptionText(std::current_exception());
    }
    if (abortError) {
        log(QStringLiteral("Abort after the time-out failed: ") + *abortError);
    }
    // A tool that answers no status after a read timed out is frozen, and one whose status says it still polls
    // after a second aborted read holds every later command behind that read: either starts again now, not after
    // more time-outs.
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
        // If the host refuses, the counter keeps its value, so the next time-out asks again. Once
        // allowed, it is zeroed so that the same row of time-outs does not call for another
        // restart.
        if (host_.inlineRestartAllowed(reason)) {
            log(stuck ? *stuck + QStringLiteral(", restarting the tool")
                      : QStringLiteral("%1 time-outs in a row, restarting the tool").arg(consecutiveTimeouts_));
            consecutiveTimeouts_ = 0;
            host_.restartSoon(reason);
        }
    }
}

void KestruneCliChannel::releaseWriteLock(const Completion<void>& lock)
{
    // A writer whose lock was broken may find another writer's lock here; clearing that one would
    // let a third writer in beside it.
    if (stdinLock_ && *stdinLock_ == lock) {
        stdinLock_.reset();
    }
    Completion<void>(lock).complete();
}

// Sends one line under the input lock so that lines do not mix. It throws when there is no process
// or the line is not accepted, and callers turn that into a reply or a log entry.
QCoro::Task<> KestruneCliChannel::write(QString line)
{
    const qint64 start = nowMs();
    // Several writers can wait on one lock, and the first to resume takes a new one, so the state
    // is checked again each round. The 3 s limit runs over the rounds together.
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
            log(QStringLiteral("Input lock held over 3s (frozen tool?), breaking it"));
            releaseWriteLock(held);
            break;
        }
    }
    // Fetched after the lock wait, as the process may have been replaced during it.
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
    // Not an error: the line was already accepted, and if the tool is frozen the command's reply
    // time-out will show it.
    if (!flushed) {
        log(QStringLiteral("Flushing the tool's input timed out (tool likely frozen)"));
    }
    releaseWriteLock(mine);
}

void KestruneCliChannel::handleStdoutLine(const QString& rawLine)
{
    const QString line = rawLine.trimmed();
    if (line.isEmpty()) {
        return;
    }
    // A line that does not open with a brace is plain output and only traced, so it can neither
    // answer a command nor use up an expected reply.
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
        // The three codes tested below are kept out of the log. A reply with no error field has no
        // code, which differs from all of them, so it is logged.
        log(QStringLiteral("Late get_status reply dropped (its liveness probe had timed out; in flight: ") +
            currentCommand_.value_or(QStringLiteral("none")) + QLatin1Char(')'));
    } else if (route != CliReplyRoute::probe && code != std::string("timeout") && code != std::string("no_pass") &&
               code != std::string("no_card")) {
        log(QStringLiteral("Received: ") + formatCliReplyForLog(reply));
    }
    // Runs before the switch, so the observer has seen the reply before a waiting command resumes
    // with it.
    onReply_(reply);

    switch (route) {
    case CliReplyRoute::probe:
        probeInFlight_->complete(reply);
        break;
    case CliReplyRoute::lateStatus:
    case CliReplyRoute::abortAck:
        break;
    case CliReplyRoute::discard: {
        // Also wakes abortCommand(), which may be waiting for just this reply. The command it
        // belonged to has already ended, so a card found in it is logged here but handed to no
        // waiter.
        stopDiscarding();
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
    // Only errors that no command waits for are dropped, so a waiting command still gets its
    // "no_card". The window includes its limit: an error 249 ms after the recreation is dropped,
    // one at 250 ms goes on.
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
        // The command is ended before the restart is asked for, so it gets the out-of-step reason
        // and not another command's data.
        completePending(cliErrorReply("out_of_step", reason));
        host_.restartSoonUnlessChanged(reason);
        return;
    }
    completePending(reply);
}

// Asks for the status without claiming the channel, so it works while a command such as read_pass
// is running. None covers a tool that is not up, no reply in time, a failed write and any status
// other than "ok".
QCoro::Task<std::optional<Json>> KestruneCliChannel::probeStatus(qint64 limitMs)
{
    if (!host_.isInitialized() || host_.isRestarting() || host_.isTearingDown()) {
        co_return std::nullopt;
    }
    // A second caller joins the running probe and does not write another get_status. It also
    // shares that probe's end: joining at 1500 ms a probe limited to 2000 ms, it gets none at 2000
    // ms whatever its own limit.
    if (probeInFlight_ && !probeInFlight_->isCompleted()) {
        auto running = *probeInFlight_;
        std::optional<Json> reply;
        try {
            reply = co_await withTimeout(running.wait(), limitMs, clock_);
        } catch (const TimeoutError&) {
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
    // Cancellation is held back until the probe is cleared and completed below; leaving at once
    // would keep probeInFlight_ open and make later callers join a probe that nobody runs.
    std::exception_ptr cancellation;
    try {
        co_await write(QStringLiteral("{\"cmd\":\"get_status\"}"));
        reply = co_await withTimeout(mine.wait(), limitMs, clock_);
    } catch (const TimeoutError&) {
        timedOut = true;
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            cancellation = std::current_exception();
        } else {
            failure = exceptionText(std::current_exception());
        }
    }
    // The member may have been emptied by close() or endWaits(), or hold a newer probe, which must
    // stay.
    if (probeInFlight_ && *probeInFlight_ == mine) {
        probeInFlight_.reset();
    }
    // A probe that joined this one ends now too.
    mine.complete(cliErrorReply("timeout"));
    if (cancellation) {
        std::rethrow_exception(cancellation);
    }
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
