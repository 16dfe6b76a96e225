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
    void noteAnswered();

    // When the tool last set up its wallet sessions again (a start, a refresh, a read).
    std::optional<qint64> vasRecreatedAt() const { return vasRecreatedAt_; }
    void noteVasRecreated();
    void forgetVasRecreation() { vasRecreatedAt_.reset(); }

    // Time-outs and failed reads in a row; three restart the tool.
    int consecutiveTimeouts() const { return consecutiveTimeouts_; }
    void countTimeout() { ++consecutiveTimeouts_; }
    void resetTimeouts() { consecutiveTimeouts_ = 0; }

    // The late reply of an abandoned command is still due.
    bool discardsNextReply() const { return discardNextReply_; }
    void stopDiscarding() { discardNextReply_ = false; }
    // Ends the command in flight with `reply` and drops its late answer when it comes.
    void abandonCommand(const Json& reply);

    // Lets the next command in, whatever holds the channel.
    void forceFree() { commandInProgress_ = false; }
    // One more command whose reply nobody waits for is on its way; or one fewer, when its write failed.
    void expectUnawaitedReply() { ++fireAndForgetPending_; }
    void dropUnawaitedReply() { --fireAndForgetPending_; }

    // A new process: nothing is in flight and no late reply is due.
    void resetForNewProcess();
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
    void releaseWriteLock(const Completion<void>& lock);
    void releaseChannel(quint64 claim);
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
