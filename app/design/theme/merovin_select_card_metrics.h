#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's select cards and their leading widgets.

struct MerovinImageTileMetrics {
    int size = 40;
    qreal radius = 8;
    qreal dimmedOpacity = 0.6;
    int iconInset = 10;
    int icon = 20;
    qreal selectedBorder = 1.5;
};

struct MerovinSelectCardMetrics {
    qreal radius = 12;
    qreal border = 1;
    qreal selectedBorder = 1.5;
    qreal hoverOpacity = 0.04;
    qreal ringGap = 3;
    QMargins padding{12, 12, 12, 12};
    int gap = 8;
    MerovinFontSpec title{16, 500};
    int selectedTitleWeight = 700;
    int subtitleGap = 2;
    MerovinFontSpec subtitle{12};
    int check = 24;
};

struct MerovinOrderLeadingMetrics {
    int gap = 8;
    int handle = 20;
    int box = 36;
    qreal radius = 8;
    qreal highlightedBorder = 1;
    qreal fillOpacity = 0.12;
    qreal highlightedFillOpacity = 0.20;
    MerovinFontSpec number{14, 700};
    // The line that marks where a dragged row would land.
    int dropLine = 2;
};

inline constexpr MerovinImageTileMetrics kImageTileMetrics{};
inline constexpr MerovinSelectCardMetrics kSelectCardMetrics{};
inline constexpr MerovinOrderLeadingMetrics kOrderLeadingMetrics{};

} // namespace merovin
