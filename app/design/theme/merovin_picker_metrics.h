#pragma once

#include <QMargins>
#include <QSize>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's date and time pickers.
struct MerovinPickerMetrics {
    int maxWidth = 360;
    QMargins cardPadding{16, 16, 16, 12};
    qreal cardRadius = 20;
    qreal cardBorder = 1;
    QMargins headerPadding{16, 12, 16, 12};
    qreal headerRadius = 12;
    int headerGap = 4;
    MerovinFontSpec help{12};
    MerovinFontSpec headline{24, 700};
    int actionsGap = 8;

    MerovinFontSpec calendarDay{14};
    MerovinFontSpec calendarWeekday{12};
    int calendarButtonPadding = 4;
    int calendarButtonWeight = 600;
    int monthArrow = 20;
    int monthArrowScale = 2; // device pixels per pixel of the arrow pixmaps
    qreal rangeFillOpacity = 0.25;

    QMargins timePadding{8, 8, 8, 0};
    MerovinFontSpec timeHelp{12, 600};
    int timeHelpGap = 12;
    QSize timeBox{96, 72};
    MerovinFontSpec timeDigits{48, 600};
    int timeBoxRadius = 8;
    int timeBoxSelectedAlpha = 64; // of the filled colour
    int dialGap = 16;
};

// The clock face of the time picker.
struct MerovinTimeDialMetrics {
    int size = 256;
    qreal outerInset = 28; // from the rim to the outer ring of labels
    qreal innerInset = 64; // to the inner ring (24-hour form)
    qreal selection = 24;  // radius of the selected label's disc
    qreal hand = 2;
    qreal hub = 4;
    QSize label{40, 24};
    MerovinFontSpec outerLabel{16};
    MerovinFontSpec innerLabel{14};
};

inline constexpr MerovinPickerMetrics kPickerMetrics{};
inline constexpr MerovinTimeDialMetrics kTimeDialMetrics{};

} // namespace merovin
