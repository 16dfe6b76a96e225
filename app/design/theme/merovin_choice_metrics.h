/*
 * Keeps the look of the choice controls in compile-time constants: each struct carries its values
 * as default member initialisers, and code reads them through the constexpr instances at the end,
 * as applyMerovinMenuStyle does with kMenuMetrics to build its style sheet.
 */
#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's choice controls.

struct MerovinSegmentedMetrics {
    QMargins padding{4, 4, 4, 4};
    qreal segmentRadius = 6;
    qreal selectedRingGap = 2;
    QMargins segmentPadding{12, 8, 12, 8};
    int gap = 8;
    int icon = 16;
    MerovinFontSpec label{13, 600};
    qreal hoverOpacity = 0.04;
};

struct MerovinChipMetrics {
    int height = 40;
    qreal radius = 8;
    qreal ringGap = 3;
    qreal border = 1;
    int sidePadding = 8;
    int gap = 8;
    MerovinFontSpec label{12, 700};
};

struct MerovinPillMetrics {
    qreal radius = 9999; // fully round ends
    qreal selectedRingGap = 2;
    QMargins padding{12, 8, 12, 8};
    int gap = 6;
    int icon = 14;
    MerovinFontSpec label{12, 600};
    qreal hoverOpacity = 0.04;
};

struct MerovinMenuMetrics {
    int radius = 8;
    int verticalPadding = 8;
    int itemHeight = 48;
    QMargins itemPadding{12, 0, 16, 0};
    int gap = 12;
    int icon = 18;
    MerovinFontSpec label{14};
    int minWidth = 180;
    // A share of full white; applyMerovinMenuStyle turns it into an 8-bit alpha, 0.04 * 255 =
    // 10.2, rounded to 10.
    qreal hoverOpacity = 0.04;
};

inline constexpr MerovinSegmentedMetrics kSegmentedMetrics{};
inline constexpr MerovinChipMetrics kChipMetrics{};
inline constexpr MerovinPillMetrics kPillMetrics{};
inline constexpr MerovinMenuMetrics kMenuMetrics{};

} // namespace merovin
