#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the loyalty tap panel and its stamp dots.
struct LoyaltyTapPanelMetrics {
    QMargins padding{14, 12, 14, 12};
    int radius = 12;
    int lineGap = 8;
    int iconSize = 20;
    int iconGap = 8;
    int dot = 22;
    int dotGap = 6;
    qreal dotBorder = 1.5;
    qreal tierDotBorder = 2.5;
    int dotIcon = 12;
    int gapBelow = 16;
};

inline constexpr LoyaltyTapPanelMetrics kLoyaltyTapPanelMetrics{};

} // namespace merovin
