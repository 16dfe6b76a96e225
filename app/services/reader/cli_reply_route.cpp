/*
 * Picks the destination of one reply from its shape and from the waiting state the caller passes
 * in; nothing is stored here. Status and abort shapes are settled first, then led answers and late
 * replies of a timed-out command, and what is left goes to the pending command.
 */
#include "app/services/reader/cli_reply_route.h"

#include "platform/json/json.h"

namespace merovin {

namespace {

bool absentOrNull(const Json& reply, const char* key)
{
    const auto it = reply.find(key);
    return it == reply.end() || it->is_null();
}

} // namespace

bool isCliStatusReply(const Json& reply)
{
    return reply.is_object() && jsonString(reply, "status") == std::string("ok") &&
           reply.contains("secondsSinceLastSuccess") && reply.contains("isPolling") &&
           absentOrNull(reply, "walletType");
}

bool isCliAbortAck(const Json& reply)
{
    return reply.is_object() && jsonString(reply, "status") == std::string("ok") &&
           jsonString(reply, "message") == std::string("Aborted") && absentOrNull(reply, "walletType") &&
           absentOrNull(reply, "payload");
}

bool isCliReadShapedReply(const Json& reply)
{
    static const char* const readCodes[] = {
        "timeout",    "no_pass",     "no_card", "user_intervention", "card_read_failed", "card_parked",
        "other_card", "reader_busy", "busy",    "apple_error",       "google_error"};
    // A retryAfterMs key counts even when its value is null, unlike the two keys before it.
    if (!absentOrNull(reply, "walletType") || !absentOrNull(reply, "payload") || reply.contains("retryAfterMs")) {
        return true;
    }
    // Only one code is compared: with both keys present, "error" hides "errorCode".
    const auto code = jsonString(reply, "error") ? jsonString(reply, "error") : jsonString(reply, "errorCode");
    if (!code) {
        return false;
    }
    for (const char* readCode : readCodes) {
        if (*code == readCode) {
            return true;
        }
    }
    return false;
}

CliReplyRoute routeCliReply(const Json& reply, const std::optional<QString>& timedOutCommand, bool discardNextReply,
                            bool ledAnswerPending, const std::optional<QString>& commandInFlight, bool probeWaiting)
{
    const QString getStatus = QStringLiteral("get_status");
    if (isCliStatusReply(reply)) {
        // The reply still owed to a timed-out get_status is dropped even when a probe waits or a
        // newer get_status is in flight.
        if (discardNextReply && timedOutCommand == getStatus) {
            return CliReplyRoute::discard;
        }
        if (commandInFlight != getStatus) {
            return probeWaiting ? CliReplyRoute::probe : CliReplyRoute::lateStatus;
        }
        return CliReplyRoute::pending;
    }
    if (isCliAbortAck(reply)) {
        return CliReplyRoute::abortAck;
    }
    // A led answer is never the late reply of a timed-out read, and a read reply never a led answer.
    const bool ledAnswer = ledAnswerPending && !isCliReadShapedReply(reply);
    // With read_pass timed out and a led answer pending, a bare {"status":"ok"} goes to the led
    // line, not to the discard meant for the read.
    if (ledAnswer && discardNextReply && timedOutCommand == QStringLiteral("read_pass")) {
        return CliReplyRoute::fireAndForget;
    }
    // A timed-out get_status is left out because its late reply would have had the status shape
    // and been handled above.
    if (discardNextReply && timedOutCommand != getStatus) {
        return CliReplyRoute::discard;
    }
    if (ledAnswer) {
        return CliReplyRoute::fireAndForget;
    }
    return CliReplyRoute::pending;
}

} // namespace merovin
