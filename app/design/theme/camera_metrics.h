/*
 * Gathers the fixed sizes, intervals and colours of the camera views in one compile-time constant.
 */
#pragma once

#include "app/design/theme/merovin_palette.h"

#include <QRgb>

namespace merovin {

// Sizes (pixels), times and colours of the camera views.
struct CameraMetrics {
    int gridSpacing = 12;
    int tileRadius = 12;
    int tileLabelHeight = 36;
    int tileLabelPadding = 10;
    int tileIconSize = 20;
    int tilePlaceholderIconSize = 32;
    int tileLoaderSize = 20;
    int tileTextSize = 13;
    int refreshMs = 10000;
    int pageTimerMs = 300;
    int pageAnimationMs = 250;
    int clockTickMs = 1000;
    int timelineHeight = 56;
    int playheadWidth = 2;
    // This and barBottom both count up from the bottom edge, so barTop is the larger: 10 - 3
    // leaves a bar 7 pixels high.
    int barTop = 10;   // from the bottom
    int barBottom = 3; // from the bottom
    int tickLength = 8;
    int labelledTickLength = 16;
    int tickLabelDx = 3;
    int tickLabelBaseline = 18;
    int tickLabelSize = 10;
    int buttonSize = 40;
    int iconSize = 24;
    int arrowSize = 48;
    int barPadding = 12;
    int barSpacing = 8;
    int titleSize = 16;
    int subtitleSize = 12;
    int clockSize = 15;
    int badgeHeight = 24;
    int badgeRadius = 4;
    int badgePadding = 8;
    int dotSize = 8;
    int dotSpacing = 6;
    int topBarHeight = 64;
    int captionButtonsWidth = 140; // kept clear for the window's caption buttons
    int unavailableIconSize = 56;
    int loaderSize = 32;
    QRgb spanColor = palette::kAccent;
    // QRgb holds alpha first: FF is fully opaque, then come red E5, green 39 and blue 35.
    QRgb liveRed = 0xFFE53935;
};

// constexpr requires each default above to be a constant expression; inline gives all including
// files the same object.
inline constexpr CameraMetrics kCameraMetrics{};

} // namespace merovin
