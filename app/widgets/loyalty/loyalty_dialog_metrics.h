/*
 * Gathers the sizes, timings and colours of the loyalty widgets in one plain struct, read through
 * a single constexpr instance. The colours are taken from the palette, so a palette change carries
 * through to the stamp tiles and tier badges.
 */
#pragma once

#include "app/design/theme/merovin_palette.h"

#include <QRgb>

namespace merovin {

// Sizes (pixels) and colours of the loyalty stamp and points dialogs and sheets.
struct LoyaltyDialogMetrics {
    int stampSheetWidth = 480;
    int pointsSheetWidth = 420;
    int desktopTile = 52;
    int compactTile = 64;
    int tileGap = 10;
    qreal tileRing = 2;
    // Taken off on both sides: a 52 pixel tile keeps 52 - 2 * 9 = 34 pixels for a fitted picture.
    int desktopTileInset = 9;
    int compactTileInset = 10;
    int checkIcon = 22;
    int faceIcon = 20;
    qreal focusRadius = 26;
    qreal focusGap = 3;
    int animationMs = 150;
    int desktopBadge = 36;
    int compactBadge = 40;
    int tierGap = 12;
    int tierIcon = 22;
    int sectionGap = 16;
    int confirmHeight = 48;
    QRgb gradientStart = palette::kAccent;
    QRgb gradientEnd = palette::kWarmRed;
    QRgb darkFill = palette::kLine;
    QRgb desktopRing = palette::kStrongLine;
    QRgb faceGrey = palette::kMuted;
    QRgb claimed = palette::kSuccess;
    QRgb tierText = palette::kLight;
    qreal nextRingOpacity = 0.6;
    qreal removedFaceOpacity = 0.35;
    qreal emptyFaceOpacity = 0.45;
};

// Being inline, it is one object across all including files, and its static storage lets a
// constexpr reference bind to it.
inline constexpr LoyaltyDialogMetrics kLoyaltyDialogMetrics{};

} // namespace merovin
