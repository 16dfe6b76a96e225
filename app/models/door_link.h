#pragma once

#include "app/models/controller_status.h"
#include "app/models/terminal.h"

#include <optional>

namespace merovin {

// How a door's controller is connected, best first.
enum class DoorLink { connected, lagging, disconnected };

// "connected", "lagging", "disconnected".
QString doorLinkName(DoorLink link);

// The link of a ZKTeco door from its live status (else its record's last check-in) at `nowMs`; none for other
// kinds or when nothing was ever seen. Online is connected; offline is lagging for 10 minutes after the last
// check-in; the record alone counts as connected for 45 s.
std::optional<DoorLink> doorLinkOf(const Terminal& terminal, const std::optional<ControllerStatus>& status,
                                   qint64 nowMs);

} // namespace merovin
