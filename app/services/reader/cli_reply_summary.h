#pragma once

#include "platform/json/json_fwd.h"

#include <QString>

namespace merovin {

// The one-line summary of a tool reply for the bridge log: known keys as key=value in a fixed order, the
// ATR only for errors and phone reads, the payload only as its length. Never a payload or a key.
QString formatCliReplyForLog(const Json& reply);

} // namespace merovin
