/*
 * Turns the tool's replies and standard-error lines into reader events, telemetry and state flags.
 * A reply passes through handleReply, which stores its telemetry and then publishes its events; an
 * error line passes through handleStderrLine, which looks for codes and presence before it judges
 * driver-escape and fatal faults. Both paths share the fault watch, so a successful read can take
 * back an alert or a driver-escape flag that error lines raised. The reader name kept from replies
 * also serves the messages of the error path.
 */
#include "app/services/reader/kestrune_cli_diagnostics.h"

#include "app/models/phone_read.h"
#include "app/services/log_redaction.h"
#include "app/services/reader/cli_commands.h"
#include "app/services/reader/cli_diagnostic_lines.h"
#include "app/services/reader/cli_reply_route.h"
#include "app/utils/exception_text.h"
#include "platform/json/json.h"

#include <QDateTime>

namespace merovin {

namespace {

// An empty string comes back as a present value, so callers that need content test isEmpty() as
// well.
std::optional<QString> textOf(const Json& reply, const char* key)
{
    if (auto text = jsonString(reply, key)) {
        return QString::fromStdString(*text);
    }
    return std::nullopt;
}

} // namespace

KestruneCliDiagnostics::KestruneCliDiagnostics(Clock& clock, BridgeLog& log, Outlets outlets)
    : clock_(clock), log_(log), outlets_(std::move(outlets))
{
}

void KestruneCliDiagnostics::handleReply(const Json& reply)
{
    // Telemetry goes first, so whoever handles a published event already finds this reply's values
    // in telemetry().
    noteTelemetry(reply);
    publishReplyEvents(reply);
}

bool KestruneCliDiagnostics::isCardParked() const
{
    // The mark ages only here; the field itself stays set. Marked at 0 ms, the card counts as
    // parked up to 599,999 ms and no longer at 600,000 ms.
    return parkedSince_ && nowMs() - *parkedSince_ < 600'000;
}

void KestruneCliDiagnostics::emitEvent(CliReaderEventKind kind, std::optional<QString> detail,
                                       std::optional<QString> atr, bool isPhone)
{
    // The stamp needs wall-clock time since the epoch, hence clock_.nowMs(); this class's own
    // nowMs() is monotonic and fits intervals only.
    const CliReaderEvent event{kind, QDateTime::fromMSecsSinceEpoch(clock_.nowMs()), std::move(detail), std::move(atr),
                               isPhone};
    outlets_.publish(event);
}

void KestruneCliDiagnostics::clearReaderOfflineAlert(std::optional<QString> why)
{
    // With no alert to lower there is neither log line nor event, so this can be called after
    // every read.
    if (!faults_.lowerAlert()) {
        return;
    }
    log(QStringLiteral("Reader recovered — clearing reader-offline alert") +
        (why ? QStringLiteral(" (") + *why + QLatin1Char(')') : QString()));
    emitEvent(CliReaderEventKind::readerRecovered, why);
}

void KestruneCliDiagnostics::noteTelemetry(const Json& reply)
{
    // An absent key keeps the former value, while a key that is present but not true sets the flag
    // to false.
    if (reply.contains("googleCircuitBreakerActive")) {
        telemetry_.googleCircuitBreakerActive = jsonBool(reply, "googleCircuitBreakerActive") == true;
    }
    if (auto timeouts = jsonNumber(reply, "consecutiveGoogleTimeouts")) {
        telemetry_.consecutiveGoogleTimeouts = static_cast<qint64>(*timeouts);
    }
    if (auto uptime = jsonNumber(reply, "uptimeHours")) {
        telemetry_.uptimeHours = *uptime;
    }
    if (auto memory = jsonNumber(reply, "memoryMB")) {
        telemetry_.memoryMB = *memory;
    }
    auto reader = textOf(reply, "reader");
    // An empty "reader" counts as missing and "activeReader" is tried; if that is empty too, the
    // last known name stays.
    if (!reader || reader->isEmpty()) {
        reader = textOf(reply, "activeReader");
    }
    if (reader && !reader->isEmpty()) {
        telemetry_.lastReaderName = reader;
    }
    // Driver-escape recovery and the fatal-error run: every reply counts.
    const auto walletType = textOf(reply, "walletType");
    // This test is looser than the one for a read event: no payload is asked for. The order
    // matters, as noteRead() runs only when the conditions before it hold.
    if (jsonString(reply, "status") == std::string("ok") && walletType && !walletType->isEmpty() &&
        faults_.noteRead()) {
        log(QStringLiteral(
            "Driver escape commands working again — clearing driverEscapeUnsupported flag after successful read"));
    }
    faults_.noteReply();
}

void KestruneCliDiagnostics::publishReplyEvents(const Json& reply)
{
    const qint64 now = nowMs();
    const auto walletType = textOf(reply, "walletType");
    const auto error = textOf(reply, "error");
    // "error" wins over "errorCode" when a reply carries both.
    const auto code = error ? error : textOf(reply, "errorCode");
    const auto atr = textOf(reply, "atr");
    // The mere presence of a key counts here, whatever its value. readEnded goes out before the
    // more specific event of the same reply, such as read or cardParked.
    if (reply.contains("walletType") || reply.contains("error") || reply.contains("errorCode") ||
        isCliAbortAck(reply)) {
        emitEvent(CliReaderEventKind::readEnded);
    }
    // A status reply can only move the parked mark: true renews it, false clears it, and an absent
    // "parked" leaves it alone. The return keeps such a reply from being taken for a read or an
    // error.
    if (isCliStatusReply(reply)) {
        if (const auto parked = jsonBool(reply, "parked")) {
            parkedSince_ = *parked ? std::optional<qint64>(now) : std::nullopt;
        }
        return;
    }
    // Status "ok" alone is no read: a wallet type and a non-null payload must be there, and
    // neither error key may be.
    const bool read = jsonString(reply, "status") == std::string("ok") && !reply.contains("error") &&
                      !reply.contains("errorCode") && walletType && !walletType->isEmpty() &&
                      reply.contains("payload") && !reply["payload"].is_null();
    if (read) {
        bool phone = false;
        // Only a "physical" read can be marked as a phone here. The tool's own flag decides when
        // given; otherwise payload and ATR are judged.
        if (*walletType == QStringLiteral("physical")) {
            if (const auto flag = jsonBool(reply, "isPhone")) {
                phone = *flag;
            } else {
                const QString payload = reply["payload"].is_string()
                                            ? QString::fromStdString(reply["payload"].get<std::string>())
                                            : QString::fromStdString(toText(reply["payload"]));
                phone = isPhoneLikeRead(payload, atr);
            }
        }
        // The mark and the alert are cleared before the read is published, so readerRecovered
        // reaches listeners ahead of read.
        parkedSince_.reset();
        clearReaderOfflineAlert();
        emitEvent(CliReaderEventKind::read, walletType, atr, phone);
        return;
    }
    if (!code) {
        return;
    }
    if (*code == QStringLiteral("card_parked")) {
        // Only the first report is logged, but each one renews the mark and emits an event.
        // Reports at 0 and 300,000 ms give one log line, two events and a parked state lasting
        // until 900,000 ms.
        if (!parkedSince_) {
            log(QStringLiteral("Card or phone left on the reader (ATR: ") + atr.value_or(QStringLiteral("?")) +
                QStringLiteral(") — the CLI waits for it to be lifted; busy escalation and soft refresh suspended "
                               "meanwhile"));
        }
        parkedSince_ = now;
        emitEvent(CliReaderEventKind::cardParked, std::nullopt, atr);
    } else if (*code == QStringLiteral("card_read_failed")) {
        parkedSince_.reset();
        emitEvent(CliReaderEventKind::cardReadFailed, std::nullopt, atr);
    } else if (*code == QStringLiteral("user_intervention")) {
        emitEvent(CliReaderEventKind::userIntervention, walletType);
    } else if (*code == QStringLiteral("no_card")) {
        parkedSince_.reset();
    } else if (*code == QStringLiteral("apple_error") || *code == QStringLiteral("google_error")) {
        // The event needs an error name found in the message; its detail joins both, as in
        // "apple_error:" followed by that name.
        if (const auto name = vasProtocolErrorIn(textOf(reply, "message").value_or(QString()))) {
            emitEvent(CliReaderEventKind::vasProtocolError, *code + QLatin1Char(':') + *name);
        }
    }
}

void KestruneCliDiagnostics::handleStderrLine(const QString& rawLine)
{
    // What the tool says sits at the beginning of a line: of a longer one the rest is neither scanned nor logged.
    const QString line = boundedLogText(rawLine);
    // Noise only changes where the line is written; it is still scanned below like any other.
    if (isCliStderrNoise(line)) {
        traceBridge(QStringLiteral("stderr noise: ") + line);
    } else {
        log(QStringLiteral("stderr: ") + line);
    }
    // Must stay ahead of the fatal check, which returns early for lines without a fatal code.
    notePresenceAndCodes(line);

    const qint64 now = nowMs();
    if (line.contains(QStringLiteral("SCardControl failed: [0x00000001]"))) {
        if (faults_.noteEscapeFailure(now)) {
            log(QStringLiteral("Driver does not support escape commands (ERROR_INVALID_FUNCTION after 5 SCardControl "
                               "failures). Likely cause: ACR1552U / Kestrune II reader without its dedicated driver. "
                               "Reader name: \"") +
                telemetry_.lastReaderName.value_or(QStringLiteral("unknown")) + QLatin1Char('"'));
            // Both the pointer and the function behind it may be empty. A throwing hook is traced
            // and the rest of the line's handling goes on.
            if (outlets_.onDriverEscapeUnsupported && *outlets_.onDriverEscapeUnsupported) {
                try {
                    (*outlets_.onDriverEscapeUnsupported)(telemetry_.lastReaderName.value_or(QString()));
                } catch (...) {
                    // Synchronous: no await in its try.
                    traceBridge(QStringLiteral("onDriverEscapeUnsupported callback threw: ") +
                                exceptionText(std::current_exception()));
                }
            }
        }
    }

    const auto fatal = fatalScardCodeIn(line);
    if (!fatal) {
        return;
    }
    // One line can both raise the alert and declare the reader gone; the readerOffline event then
    // goes out before the waiting command is failed.
    const CliFaultWatch::FatalStep step = faults_.noteFatal(now);
    log(QStringLiteral("FATAL SCard error detected (#%1): ").arg(step.count) + line);
    if (step.raisesAlert) {
        log(QStringLiteral("Reader OFFLINE: ") + fatalScardCodeName(*fatal) + QStringLiteral(" (") + *fatal +
            QStringLiteral(
                ") — the reader or the Windows Smart Card service dropped out; raising reader-offline alert"));
        emitEvent(CliReaderEventKind::readerOffline, *fatal);
    }
    if (step.readerGone) {
        log(QStringLiteral("Too many fatal SCard errors - reader physically disconnected!"));
        outlets_.failPending(cliErrorReply("no_reader", QStringLiteral("Reader disconnected (SCard errors detected)")));
        // The waiting command is failed at each such step, the owner told once until
        // rearmDisconnectNotice(). The flag is set before the call, so a hook that throws is not
        // called again; without a hook it stays unset.
        if (outlets_.onReaderDisconnected && *outlets_.onReaderDisconnected && !disconnectNotified_) {
            disconnectNotified_ = true;
            log(QStringLiteral("Notifying reader disconnection"));
            try {
                (*outlets_.onReaderDisconnected)();
            } catch (...) {
                // Synchronous: no await in its try.
                traceBridge(QStringLiteral("onReaderDisconnected callback threw: ") +
                            exceptionText(std::current_exception()));
            }
        }
    }
}

void KestruneCliDiagnostics::notePresenceAndCodes(const QString& line)
{
    const qint64 now = nowMs();
    if (const auto code = ScardCodeTally::scardCodeIn(line)) {
        if (scardTally_.note(*code, now)) {
            log(QStringLiteral("SCard code tally (cumulative): ") + scardTally_.summary());
        }
        // Every recognised code enters the tally, but an event needs both the connect text and a
        // connect-failure code.
        if (line.contains(QStringLiteral("SCardConnect failed")) && isConnectFailureCode(*code)) {
            emitEvent(CliReaderEventKind::connectFailure, *code);
        }
    }
    if (const auto result = appleCallbackResultIn(line)) {
        // These two results are left out of the presence events.
        if (*result != QStringLiteral("VasReaderNotFound") && *result != QStringLiteral("VasAborted")) {
            emitEvent(CliReaderEventKind::applePresence, *result);
        }
    }
    if (const auto kind = phoneReadEventInLine(line)) {
        emitEvent(*kind, std::nullopt, *kind == CliReaderEventKind::phoneDetected ? atrInLine(line) : std::nullopt);
    }
    if (line.contains(QStringLiteral("but GET UID failed"))) {
        // The second is measured from the last event sent, not the last failure seen: failures at
        // 0, 600, 1,000 and 1,200 ms give events at 0 and 1,200.
        if (!lastGetUidFailedAt_ || now - *lastGetUidFailedAt_ > 1'000) {
            lastGetUidFailedAt_ = now;
            emitEvent(CliReaderEventKind::getUidFailed, std::nullopt, atrInLine(line));
        }
    }
}

} // namespace merovin
