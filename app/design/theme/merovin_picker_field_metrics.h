#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's picker fields, dropdowns, steppers and checkbox rows.

struct MerovinPickerFieldMetrics {
    qreal radius = 8;
    MerovinFontSpec value{14};
    int textHeight = 24;
    int loadingInset = 15; // beside the spinner in the suffix
    int spinner = 18;
    int spinnerStroke = 2;
    int expandIcon = 20;
};

struct MerovinStepperMetrics {
    QMargins padding{4, 4, 4, 4};
    MerovinFontSpec text{14, 600};
    int textMinWidth = 120;
};

struct MerovinCheckboxMetrics {
    int box = 18;
    qreal border = 1.5;
    qreal radius = 4;
    qreal tick = 2;
    qreal rowRadius = 8;
    int rowVerticalPadding = 4;
    int gap = 12;
    MerovinFontSpec label{14, 600};
    qreal hoverOpacity = 0.04;
};

inline constexpr MerovinPickerFieldMetrics kPickerFieldMetrics{};
inline constexpr MerovinStepperMetrics kStepperMetrics{};
inline constexpr MerovinCheckboxMetrics kCheckboxMetrics{};

} // namespace merovin
