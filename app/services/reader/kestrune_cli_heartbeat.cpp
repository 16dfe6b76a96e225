/*
 * Checks the command channel at each timer beat and, when it is free, asks the tool for a
 * heartbeat and logs the answer. A stuck command and the tool's own advice both set the same
 * recommendation flag, which stays up until forgetRecommendation(); no restart is carried out
 * here.
 */
#include "app/services/reader/kestrune_cli_heartbeat.h"

#include "app/services/reader/cli_commands.h"
#include "app/utils/exception_text.h"

namespace merovin {

namespace {

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

KestruneCliHeartbeat::KestruneCliHeartbeat(Clock& clock, BridgeLog& log, KestruneCliChannel& channel, TaskScope& tasks,
                                           std::function<bool()> steady)
    : clock_(clock), log_(log), channel_(channel), tasks_(tasks), steady_(std::move(steady))
{
}

void KestruneCliHeartbeat::start()
{
    auto beating = [this]() -> QCoro::Task<> {
        // A beat that throws is logged here and does not stop the timer, so the next one still
        // runs.
        try {
            co_await beat();
        } catch (const std::exception&) {
            log(QStringLiteral("Heartbeat failed: ") + exceptionText(std::current_exception()));
        }
    };
    timer_ = clock_.repeating(60'000, [this, beating] { tasks_.start(beating); });
}

QCoro::Task<> KestruneCliHeartbeat::beat()
{
    if (!steady_()) {
        co_return;
    }
    if (channel_.commandInProgress()) {
        const std::optional<qint64> startedAt = channel_.commandStartedAt();
        // Whole seconds are compared: 120,999 ms gives 120 and passes, 121,000 ms counts as stuck.
        // Without a start time the age is 0.
        const qint64 seconds = startedAt ? (clock_.monotonicMs() - *startedAt) / 1000 : 0;
        if (seconds > 120) {
            log(QStringLiteral("Heartbeat: command stuck for %1s — freeing the channel and scheduling restart")
                    .arg(seconds));
            channel_.release(cliErrorReply("stuck", QStringLiteral("Command stuck for %1s").arg(seconds)));
            restartRecommended_ = true;
        }
        // A busy channel gets no heartbeat command, so none queues behind the command in flight.
        co_return;
    }
    // A time-out arrives as a reply with status "error", not as an exception, and so ends in the
    // check below.
    const Json reply = co_await channel_.send(cliCommand("heartbeat"), 5'000);
    if (jsonString(reply, "status") != std::string("ok")) {
        log(QStringLiteral("Heartbeat failed: ") +
            QString::fromStdString(jsonString(reply, "error", jsonString(reply, "message", "unknown"))));
        co_return;
    }
    const bool recommend = jsonBool(reply, "restartRecommended") == true;
    QString line = QStringLiteral("Heartbeat: uptime=%1h, mem=%2MB, restart=%3")
                       .arg(jsonNumber(reply, "uptimeHours", 0.0), 0, 'f', 1)
                       .arg(jsonNumber(reply, "memoryMB", 0.0), 0, 'f', 1)
                       .arg(flagText(recommend));
    if (reply.contains("ltpkNvmWrites")) {
        line += QStringLiteral(", ltpkNvmWrites=%1, ltpkNvmSkips=%2")
                    .arg(QString::fromStdString(toText(reply["ltpkNvmWrites"])))
                    .arg(reply.contains("ltpkNvmSkips") ? QString::fromStdString(toText(reply["ltpkNvmSkips"]))
                                                        : QStringLiteral("?"));
        if (jsonBool(reply, "ltpkSelfHealed") == true) {
            line += QStringLiteral(", LTPK self-heal write done");
        }
    }
    if (jsonBool(reply, "parked") == true) {
        line += QStringLiteral(", parked");
    }
    log(line);
    // Logged only when the flag goes up; a later reply without the advice does not lower it.
    if (recommend && !restartRecommended_) {
        restartRecommended_ = true;
        log(QStringLiteral("CLI recommends restart — will restart between polling cycles"));
    }
}

} // namespace merovin
