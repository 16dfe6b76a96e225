/*
 * Holds the fixed sizes, fonts and animation time of the sign-up hub, its form editor and the QR
 * panel as one compile-time constant.
 */
#pragma once

#include "app/design/theme/merovin_fonts.h"

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the sign-up hub, its form editor and the QR panel.
struct EnrollMetrics {
    int columnSpacing = 12;
    int sectionSpacing = 20;
    int rowSpacing = 8;
    int captionSize = 13;
    MerovinFontSpec designName{10};
    MerovinFontSpec chosenDesignName{10, 700};
    MerovinFontSpec stepHeading{13, 700};
    MerovinFontSpec dialCodeHint{11};
    int pickerPaddingX = 8;
    int pickerPaddingY = 4;
    int presetCardSide = 56;
    int presetCardRadius = 10;
    int presetBorderWidth = 2;
    int chipHeight = 26;
    int chipPaddingX = 10;
    // Half of chipHeight, 26 / 2 = 13, which makes the ends half circles; change the two together.
    int chipRadius = 13;
    int infoButtonSide = 32;
    // Centred in the 32 pixel button, this leaves 7 pixels on each side.
    int infoIconSize = 18;
    int sheetRadius = 12;
    int grabBarWidth = 40;
    int grabBarHeight = 4;
    int pageMaxWidth = 880;
    int editorMargin = 16;
    int saveHeight = 52;
    int posterMaxWidth = 300;
    int posterRadius = 12;
    int designCardGap = 8;
    int designCardPadding = 3;
    int designCardRadius = 11;
    int designAnimationMs = 150;
    int actionHeight = 50;
    int actionGap = 12;
    int exportWidth = 1200;
    int previewWidth = 375;
    int previewRadius = 12;
    // QMargins takes left, top, right, bottom, so the top gets 12 and the bottom 24.
    QMargins sheetPadding{20, 12, 20, 24};
};

inline constexpr EnrollMetrics kEnrollMetrics{};

} // namespace merovin
