#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>

namespace merovin {

// Where a reply line of the reader tool goes.
enum class CliReplyRoute { pending, probe, lateStatus, discard, abortAck, fireAndForget };

// A get_status answer: status "ok", both secondsSinceLastSuccess and isPolling, no walletType.
bool isCliStatusReply(const Json& reply);
// The abort acknowledgement: status "ok", message "Aborted", no walletType and no payload.
bool isCliAbortAck(const Json& reply);
// A reply carrying a read (or a read's refusal): never the answer to a led line.
bool isCliReadShapedReply(const Json& reply);

// The fixed routing table, first match wins. A read-shaped reply is never taken for a led answer.
CliReplyRoute routeCliReply(const Json& reply, const std::optional<QString>& timedOutCommand, bool discardNextReply,
                            bool ledAnswerPending, const std::optional<QString>& commandInFlight, bool probeWaiting);

} // namespace merovin
