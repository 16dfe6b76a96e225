#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the template screens: the bodies of the picker and of the active templates.
struct TemplateScreenMetrics {
    QMargins bodyPadding{24, 8, 24, 24};
    int pickerGap = 16;
    int activeGap = 12;
};

inline constexpr TemplateScreenMetrics kTemplateScreenMetrics{};

} // namespace merovin
