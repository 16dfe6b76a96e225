/*
 * Holds the default measures of the data table as one compile-time constant, with its colours
 * taken from the shared palette so that a change there carries over.
 */
#pragma once

#include <QRgb>

#include "app/design/theme/merovin_palette.h"

namespace merovin {

// Sizes (pixels) and colours of the kit's data table.
struct MerovinTableMetrics {
    int sidePadding = 16;
    int cellGap = 12;
    int chevronSlot = 28;
    int chevronIcon = 20;
    QRgb chevron = palette::kMuted;

    int headerHeight = 40;
    qreal headerFontSize = 12;
    int headerWeight = 700;
    qreal headerLetterSpacing = 0.8;
    int headerMaxLines = 2;
    QRgb headerText = palette::kMuted;

    int rowHeight = 56;
    int rowPaddingV = 10;
    int line = 1;
    QRgb lineColor = palette::kLine;
    // The colour itself is opaque; it must be combined with hoverOpacity, about 10 of 255 in
    // alpha, or it would cover the row.
    QRgb hoverFill = palette::kWhite;
    qreal hoverOpacity = 0.04;

    qreal cellFontSize = 15;
    qreal cellSmallFontSize = 14; // mono and muted cells
    int cellWeight = 600;
    int cellMutedWeight = 500;
    QRgb cellText = palette::kWhite;
    QRgb cellMutedText = palette::kLight;

    int frameBorder = 1;
    qreal frameRadius = 12;
    QRgb frameFill = palette::kSurface;
    // Has the same palette source as lineColor but is a separate value, so changing one here
    // leaves the other.
    QRgb frameLine = palette::kLine;

    int footerPadding = 12;
    int loadMoreGap = 12;
    int listMinHeight = 96;
    int listScrollStep = 20;
};

inline constexpr MerovinTableMetrics kTableMetrics{};

} // namespace merovin
