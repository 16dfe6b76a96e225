#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the activity rows, their platform mark and the activity filters.
struct ActivityMetrics {
    int badge = 40;
    int badgeIcon = 20;
    qreal badgeTint = 0.15;
    int mark = 18;
    int markRing = 2;
    int markOverhang = 4;
    qreal markRadius = 4;
    qreal markOutline = 0.5;
    int tileMinHeight = 64;
    QMargins tilePadding{16, 8, 16, 8};
    int tileGap = 12;
    int tileLineGap = 2;
    int filterGap = 8;
    int rangeButtonMaxWidth = 440; // the period button while it shows a custom range's dates
    QMargins chipPadding{14, 6, 14, 6};
    qreal chipRadius = 16;
};
inline constexpr ActivityMetrics kActivityMetrics{};

} // namespace merovin
