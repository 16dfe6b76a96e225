#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's cards, sections, tab bars and filter buttons.

struct MerovinCardMetrics {
    qreal radius = 12;
    qreal border = 1;
    qreal highlightedBorder = 1.5;
    qreal highlightedBorderOpacity = 0.5; // of the accent
};

struct MerovinSectionMetrics {
    int headerInset = 16;
    int headerGap = 8;
    MerovinFontSpec header{12, 600, false, 0.6};
    int padding = 16; // padded sections: around and between rows
    int frame = 1;    // unpadded sections: inside the border
    int divider = 1;
    int dividerInset = 68; // the rows' leading icons stay unruled
    int footerGap = 8;
    MerovinFontSpec footer{12};
};

struct MerovinTabBarMetrics {
    int height = 48;
    qreal radius = 4;
    int sidePadding = 12;
    int indicator = 2;
    int gap = 8;
    int icon = 18;
    MerovinFontSpec label{14, 600};
};

struct MerovinFilterMetrics {
    int height = 36;
    int maxWidth = 200;
    qreal radius = 8;
    qreal border = 1;
    int sidePadding = 12;
    int icon = 16;
    int iconGap = 8;
    MerovinFontSpec label{13, 600};
    int expandGap = 4;
    int expandIcon = 18;
    int stripHeight = 52;
    int stripGap = 8;
    int stripLine = 1; // room under the strip
};

inline constexpr MerovinCardMetrics kCardMetrics{};
inline constexpr MerovinSectionMetrics kSectionMetrics{};
inline constexpr MerovinTabBarMetrics kTabBarMetrics{};
inline constexpr MerovinFilterMetrics kFilterMetrics{};

} // namespace merovin
