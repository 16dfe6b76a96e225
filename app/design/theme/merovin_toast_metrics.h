#pragma once

#include <QMargins>
#include <QRgb>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's toast card.
struct MerovinToastMetrics {
    int maxWidth = 480;
    int windowMargin = 16; // each side
    int bottomMargin = 24;
    int pointerSlack = 8; // above and below the card, taking pointer events
    QMargins padding{16, 14, 16, 14};
    int leading = 18; // tone icon or spinner
    int spinnerStroke = 2;
    int leadingGap = 12;
    MerovinFontSpec title{14, 600};
    int titleGap = 2;
    MerovinFontSpec message{14};
    int desktopMessageLines = 4;
    int closeGap = 8;
    int closeSize = 28;
    qreal closeRadius = 6;
    int closeIconInset = 6;
    int closeIcon = 16;
    qreal riseOffset = 8; // slides up by this while fading in
    qreal desktopRadius = 12;
    qreal snackBarRadius = 4;
    int shadowLayers = 3;
    int shadowDrop = 2;
    QRgb shadow = qRgba(0, 0, 0, 18);
};

inline constexpr MerovinToastMetrics kToastMetrics{};

} // namespace merovin
