#pragma once

#include "app/design/theme/merovin_kit_theme.h"

namespace merovin {

// The compact dark theme of the camera pages (built once and shared).
const MerovinTheme& mobileDarkTheme();

} // namespace merovin
