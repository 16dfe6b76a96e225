#pragma once

#include <string>

namespace merovin::os {

// Whether the session runs under Wayland (no typing into other programs there).
bool isWaylandSession();

} // namespace merovin::os
