#pragma once

#include <QSize>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's input fields: the decorated frame and its editors.
struct MerovinFieldMetrics {
    qreal outline = 1;
    qreal focusedOutline = 1.5;
    int floatingLabelRoom = 8; // above the box
    MerovinFontSpec restingLabel{14};
    MerovinFontSpec floatingLabel{12};
    int notchPadding = 4; // each side of the floating label
    float disabledLabelOpacity = 0.38f;
    int prefixInset = 12;
    int prefixGap = 12;
    int suffixInset = 6;
    MerovinFontSpec below{12}; // helper and error texts
    int belowLines = 3;
    int belowGap = 4;

    qreal fieldRadius = 8;
    int fieldPadX = 14;
    int fieldPadY = 12;
    int fieldPrefix = 18;
    qreal searchRadius = 12;
    int searchPadX = 16;
    int searchPadY = 12;
    int searchPrefix = 20;

    MerovinFontSpec text{14};
    int lineHeight = 24; // the one-line editor
    int multiLineDefaultLines = 6;
    int multiLineShownLines = 3; // at most, before it scrolls
    int multiLineExtra = 2;
    int selectionAlpha = 77; // of the accent
    QSize suffixButton{36, 24};
    int numberGap = 8;
    int numberWidth = 96;
};

inline constexpr MerovinFieldMetrics kFieldMetrics{};

} // namespace merovin
