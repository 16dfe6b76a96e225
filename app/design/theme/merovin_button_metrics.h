#pragma once

#include <QMargins>
#include <QSize>

namespace merovin {

// Sizes (pixels) and state shades of the kit's buttons and icon buttons.
struct MerovinButtonMetrics {
    int iconGap = 8;
    int icon = 16;
    int spinner = 16;
    int spinnerStroke = 2;
    qreal focusRingRadius = 10;
    qreal focusRingGap = 3;
    int minimumLabelWidth = 24; // beside the padding
    float disabledLabelOpacity = 0.38f;
    float disabledFillOpacity = 0.35f;

    int destructiveWeight = 700;
    QMargins destructivePadding{18, 10, 18, 10};
    qreal destructivePressedShade = 0.15; // toward black
    qreal destructiveHoverShade = 0.12;   // toward white

    qreal smallFontSize = 13;
    int smallStrongWeight = 700; // primary and destructive
    int smallWeight = 600;
    QMargins smallPadding{12, 6, 12, 6};
    QSize smallMinimumSize{0, 32};

    int iconButtonSize = 36;
    qreal iconButtonRadius = 8;
    int iconButtonIcon = 20;
    int iconButtonSpinner = 18;
};

inline constexpr MerovinButtonMetrics kButtonMetrics{};

} // namespace merovin
