#pragma once

namespace merovin {

// Registers the camera views' icons (once).
void ensureCameraIcons();

} // namespace merovin
