#pragma once

#include "platform/json/json_fwd.h"

#include <QString>

namespace merovin {

// True when `reply` cannot be the answer to `command`, so the channel is out of step with the tool: a read
// result or a read-only code to another command, a key only another command's answer carries (the reader
// list to read_pass, the wrapped key to heartbeat ...), an answer without the key its command always gets,
// or an "ok" with neither a read nor an error code to read_pass. Error replies of the tool's own kind
// ("reader_busy", "invalid_command") fit any command.
bool isCliReplyOutOfStep(const QString& command, const Json& reply);

} // namespace merovin
