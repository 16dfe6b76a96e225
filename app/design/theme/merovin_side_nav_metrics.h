#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's side navigation tiles.
struct MerovinSideNavMetrics {
    QMargins outer{12, 2, 12, 2}; // around the highlight
    int innerSide = 14;           // beside the content (none when collapsed)
    int innerVertical = 12;
    qreal radius = 10;
    qreal selectedOpacity = 0.12;
    qreal hoverOpacity = 0.04;
    qreal focusRing = 2;
    qreal focusInset = 1;
    int icon = 22;
    int labelGap = 14;
    MerovinFontSpec label{14, 500};
    int selectedWeight = 600;
    int statusDot = 11;
    int statusDotOverhang = 3; // past the icon's bottom end corner
    qreal statusDotRim = 2;
    int accountGap = 12;
    MerovinFontSpec accountName{14, 600};
    MerovinFontSpec accountSubtitle{12};
    int trailingGap = 8;
    int trailingIcon = 20;
};

inline constexpr MerovinSideNavMetrics kSideNavMetrics{};

} // namespace merovin
