#pragma once

#include <QRgb>

#include "app/design/theme/merovin_palette.h"

namespace merovin {

// Sizes (pixels) and colours of the kit's scroll bars: a thin handle on a clear track, no arrow buttons.
struct MerovinScrollBarMetrics {
    int thickness = 8;
    int handleRadius = 4;
    int handleMinLength = 24;
    QRgb handle = palette::kStrongLine;
    QRgb handleHover = palette::kMuted;
};

inline constexpr MerovinScrollBarMetrics kScrollBarMetrics{};

} // namespace merovin
