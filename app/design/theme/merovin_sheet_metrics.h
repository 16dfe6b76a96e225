#pragma once

#include <QMargins>
#include <QRgb>
#include <QSize>

#include "app/design/theme/merovin_palette.h"

namespace merovin {

// Sizes (pixels) and shades of the kit's sheets: the desktop dialog card and the bottom sheet.
struct MerovinSheetMetrics {
    int maxWidth = 480;
    int windowMargin = 24; // around a desktop dialog
    qreal barrierOpacity = 0.7;
    QRgb barrier = palette::kBlack;
    qreal radius = 20;
    qreal border = 1;
    QMargins desktopPadding{24, 24, 24, 24};
    QMargins bottomPadding{16, 12, 16, 16};
    QSize handle{40, 4};
    int handleRadius = 2;
    QRgb handleColor = palette::kStrongLine;
    int handleGap = 16;
};

inline constexpr MerovinSheetMetrics kSheetMetrics{};

} // namespace merovin
