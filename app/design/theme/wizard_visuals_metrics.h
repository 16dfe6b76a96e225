#pragma once

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels) and fonts of the template wizard's drawings: the colour pickers, the pictograms and the marks.
struct WizardVisualsMetrics {
    double hueBarHeight = 24;
    double thumb = 18;
    double thumbBorder = 2.5;
    double thumbTop = 3;
    double thumbShadowBlur = 3;
    double fieldRadius = 8;
    double pictogramRadius = 8;
    double pictogramPadding = 0.15; // of the height
    double subtypeHeight = 46;
    double stampDot = 13;
    double stampDotBorder = 1.2;
    double stampDotGap = 2.5;
    double stampDotStar = 8;
    MerovinFontSpec pointsLabel{6, 700, false, 0.8};
    MerovinFontSpec pointsValue{18, 800};
    MerovinFontSpec bothValue{15, 800};
    double bothGap = 6;
    double aiMark = 132;
    double aiBackdrop = 118;
    double aiDisc = 78;
    double aiIcon = 30;
    double aiGlowBlur = 28;
    double designerMark = 76;
    double designerBackdrop = 66;
    double designerDisc = 46;
    double designerIcon = 22;
};

inline constexpr WizardVisualsMetrics kWizardVisualsMetrics{};

} // namespace merovin
