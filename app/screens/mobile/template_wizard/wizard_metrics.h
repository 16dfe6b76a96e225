/*
 * Gives the wizard one shared set of layout numbers and colour names. The sizes are default member
 * values read through the constant kWizardMetrics, and the colours are aliases of palette entries,
 * so a change here reaches each widget that reads the value.
 */
#pragma once

#include "app/design/theme/merovin_palette.h"

#include <QMargins>
#include <QtGlobal>

namespace merovin {

// Sizes (pixels) and colours of the compact template wizard: frame, pages, cards and the status views.
struct WizardMetrics {
    // QMargins takes left, top, right, bottom: 4 above the header and 8 on the other sides.
    QMargins headerPadding{8, 4, 8, 8};
    int iconBox = 48;
    int avatar = 40;
    int avatarIcon = 20;
    int barSide = 16;
    // The progress bar rounds its ends by half of this, so 6 gives a radius of 3.
    int barHeight = 6;
    // Milliseconds, as is pageAnimationMs, unlike the pixel sizes around them.
    int barAnimationMs = 260;
    int bodyGap = 16;
    int bodySide = 16;
    int buttonEdge = 16;
    int buttonHeight = 52;
    int buttonRadius = 12;
    int pageAnimationMs = 280;
    int columnWidth = 420;
    int columnHeight = 860;
    // Pages.
    int gap = 8;
    int halfGap = 4;
    int sectionGap = 24;
    int cardPadding = 8;
    int cardRadius = 12;
    qreal cardBorder = 1;
    qreal selectedBorder = 1.5;
    int choiceIcon = 44;
    int pictogram = 48;
    int swatch = 36;
    int swatchGap = 10;
    int tile = 96;
    int tileMargin = 10;
    int badge = 22;
    int miniHeight = 52;
    int stepperButton = 36;
    int tierThreshold = 96;
    int tierBadge = 72;
    int linkChipIcon = 14;
    int closeButton = 32;
    int addButton = 48;
    int sheetMaxPercent = 78;
    int dialogWidth = 280;
    int dialogField = 168;
    int dialogSwatch = 40;
    // Sheets and the status views.
    QMargins sheetPadding{16, 12, 16, 16};
    int sheetRadius = 16;
    int statusEdge = 24;
    int loader = 96;
    int successCircle = 64;
    int errorIcon = 48;
    int successCheck = 36;
    // Intro.
    int introEdge = 24;
    int introGapSmall = 12;
    int introGapLarge = 32;
};

// As a constexpr object it needs members that can be built at compile time, which QMargins allows;
// a QString member, for example, would not fit here.
inline constexpr WizardMetrics kWizardMetrics{};

// The wizard's own colours beside the kit palette.
namespace wizard_colors {
inline constexpr QRgb kGradientStart = palette::kAccent;
inline constexpr QRgb kGradientEnd = palette::kWarmRed;
inline constexpr QRgb kTrack = palette::kLine;
inline constexpr QRgb kDisabledLabel = palette::kMuted;
inline constexpr QRgb kSheet = palette::kSurface;
inline constexpr QRgb kError = palette::kError;
inline constexpr QRgb kWarning = palette::kWarning;
} // namespace wizard_colors

} // namespace merovin
