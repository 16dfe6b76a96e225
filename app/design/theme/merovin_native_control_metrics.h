#pragma once

#include <QPointF>

namespace merovin {

// Sizes (pixels) of the toolkit's own controls as the kit's style draws them: combo boxes drawn like the
// kit's dropdown fields; the check boxes and scroll bars take the kit's checkbox and scroll bar metrics.
struct MerovinComboMetrics {
    qreal radius = 8;
    qreal outline = 1;
    qreal focusedOutline = 1.5;
    int padX = 12;
    int padY = 8;
    int minHeight = 36;
    int arrowBox = 32; // the chevron's slot at the end
    int chevron = 20;
    qreal chevronStroke = 2;
    int popupFrame = 1;
};

// The check mark of an 18 px box, and the dash of a partly checked one.
struct MerovinTickMetrics {
    QPointF tick[3] = {{4.5, 9.5}, {7.5, 12.5}, {13.5, 5.5}};
    QPointF dash[2] = {{5, 9}, {13, 9}};
    qreal box = 18;
};

inline constexpr MerovinComboMetrics kComboMetrics{};
inline constexpr MerovinTickMetrics kTickMetrics{};

} // namespace merovin
