#pragma once

#include "app/services/reader/bridge_log.h"
#include "app/services/reader/kestrune_cli_channel_host.h"
#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// The command channel to the tool: one command in flight with its reply time-out, one writer at a time on its
// input, each reply line routed to the command it answers (or to the liveness probe, or dropped), and the
// recovery a timed-out or out-of-step command starts. Commands never throw for trouble with the tool: they
// answer a reply with status "error" and a bridge code. Every reply line goes to `onReply`. UI thread only.
class KestruneCliChannel {
public:
    KestruneCliChannel(Clock& clock, BridgeLog& log, KestruneCliChannelHost& host,
                       std::function<void(const Json&)> onReply);

    // One command object (its `cmd` first) and its reply, the tool's or the channel's own.
    QCoro::Task<Json> send(Json command, qint64 timeoutMs);
    // The tool's status reply within the limit, else none.
    QCoro::Task<std::optional<Json>> probeStatus(qint64 limitMs);
    // Writes one line, waiting for the writer before (up to 3 s); throws when it cannot be written.
    QCoro::Task<> write(QString line);
    // Writes a command no reply is awaited for; false (logged) when it could not be written.
    QCoro::Task<bool> writeQuietly(QString operation, Json line);
    // The first reply of a new process (its ready line) within the limit, else none.
    QCoro::Task<std::optional<Json>> awaitFirstReply(qint64 limitMs);

    // A line of the running tool's standard output.
    void handleStdoutLine(const QString& rawLine);
    // Ends the wait of the command in flight with `reply`.
    void completePending(const Json& reply);

    bool commandInProgress() const { return commandInProgress_; }
    // A command or the ready wait is waiting for the tool's answer.
    bool waitingForTool() const { return pendingReply_ && !pendingReply_->isCompleted(); }
    const std::optional<QString>& currentCommand() const { return currentCommand_; }
    std::optional<qint64> commandStartedAt() const { return commandStartedAt_; }
    std::optional<qint64> lastAnsweredAt() const { return lastAnsweredAt_; }
    // When the tool last set up its wallet sessions again (a start, a refresh, a read).
    std::optional<qint64> vasRecreatedAt() const { return vasRecreatedAt_; }
    // Time-outs and failed reads in a row; three restart the tool.
    int consecutiveTimeouts() const { return consecutiveTimeouts_; }
    // The late reply of an abandoned command is still due.
    bool discardsNextReply() const { return discardNextReply_; }

    // The tool set up its wallet sessions again (its ready line, a refresh).
    void noteVasRecreated();
    // A read got a card: the tool answers, and its wallet sessions were set up again.
    void noteCardRead();
    // A read answered as a read should (a card or none): the time-out run ends.
    void noteReadAnswered();
    // A read failed: it counts as a time-out.
    void noteReadFailed();

    // Waits up to `limitMs` for the channel to come free; true when it is.
    QCoro::Task<bool> waitUntilFree(qint64 limitMs);
    // Waits up to `limitMs` for the late reply of an abandoned command; true when none is due (any more).
    QCoro::Task<bool> waitForLateReply(qint64 limitMs);
    // Ends the command in flight with `reply` and lets the next command in (a stuck command, an ended process).
    void release(const Json& reply);
    // Clears the channel: asks the tool to abort; a command still held after a second ends with `reply` (its late
    // answer dropped when it comes, waited for up to 7 s). Nothing when the channel is free.
    QCoro::Task<> abortCommand(Json reply);
    // Writes a command whose reply nobody waits for (it is routed apart); false (logged) when not written.
    QCoro::Task<bool> writeUnawaited(QString operation, Json line);

    // A new process: nothing is in flight and no late reply is due.
    void resetForNewProcess();
    // A restart begins: the time-out run ends, the channel is free and the wallet sessions are to be set up again.
    void resetForRestart();
    // The tool goes: the command in flight lets go of the channel; then its wait and the probe's end with
    // "disposed".
    void endCommand();
    void close();
    // Before the quit line: waits up to `limitMs` for the writer, then breaks its lock.
    QCoro::Task<> waitForWriter(qint64 limitMs);
    void releaseWriter();
    // The owner goes: every wait ends now.
    void endWaits();

private:
    QCoro::Task<std::optional<Json>> awaitStart(QString cmd);
    QCoro::Task<std::optional<Json>> awaitTurn(QString cmd);
    QCoro::Task<Json> exchange(Json command, QString cmd, qint64 timeoutMs, quint64 claim);
    QCoro::Task<> recoverFromTimeout(QString cmd);
    Json failSend(const QString& failure, const Completion<Json>& pending, quint64 claim);
    void abandonForCancel(const Completion<Json>& pending, quint64 claim, bool written);
    void releaseWriteLock(const Completion<void>& lock);
    void releaseChannel(quint64 claim);
    void setFree();
    void expectLateReply(const QString& cmd);
    void stopDiscarding();
    void deliverPending(const Json& reply);
    void log(const QString& message) { log_.write(message); }
    qint64 nowMs() const { return clock_.monotonicMs(); }

    Clock& clock_;
    BridgeLog& log_;
    KestruneCliChannelHost& host_;
    std::function<void(const Json&)> onReply_;

    bool commandInProgress_ = false;
    std::optional<QString> currentCommand_;
    quint64 commandSeq_ = 0;
    quint64 channelClaim_ = 0;
    std::optional<qint64> commandStartedAt_;
    std::optional<Completion<Json>> pendingReply_;
    std::optional<Completion<void>> freed_;     // completed when the command in flight lets go
    std::optional<Completion<void>> lateReply_; // completed when no late reply is due any more
    std::optional<Completion<void>> stdinLock_;
    int consecutiveTimeouts_ = 0;
    bool discardNextReply_ = false;
    std::optional<QString> timedOutCommand_;
    int fireAndForgetPending_ = 0;
    std::optional<Completion<Json>> probeInFlight_;
    std::optional<qint64> lastAnsweredAt_;
    std::optional<qint64> vasRecreatedAt_;
};

} // namespace merovin
