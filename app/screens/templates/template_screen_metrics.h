#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the template screens: the bodies of the picker and of the active templates.
struct TemplateScreenMetrics {
    QMargins bodyPadding{24, 8, 24, 24};
    int pickerGap = 16;
    int activeGap = 12;
    // The active templates' body inside the page's own padding.
    QMargins activeInset{8, 0, 8, 0};
    // The point size of the bodies' explanatory and empty-state texts.
};

inline constexpr TemplateScreenMetrics kTemplateScreenMetrics{};

// Sizes (pixels) of the template list.
struct TemplateListMetrics {
    int gridPadding = 16;
    int gridSpacing = 8;
    int loader = 72;
    int loaderGap = 16;
};

inline constexpr TemplateListMetrics kTemplateListMetrics{};

// Sizes (pixels) of a template's hub page, compact below `compactBelow` window width.
struct TemplateHubMetrics {
    int compactBelow = 600;
    int twoColumnsFrom = 600;
    int threeColumnsFrom = 900;
    int fourColumnsFrom = 1200;
    int oneColumnGridBelow = 500;
    int spacing = 24;
    int compactSpacing = 16;
    int icon = 48;
    int compactIcon = 36;
    int iconGap = 16;
    int compactIconGap = 12;
    int titleGap = 8;
    int compactTitleGap = 6;
    int headerImageWidth = 80;
    int headerImageHeight = 30;
    int headerPlaceholder = 16;
    int cornerRadius = 8;
    int headerGap = 12;
    int shadowBlur = 8;
    int shadowOffset = 4;
    int hoverMs = 150;
};

inline constexpr TemplateHubMetrics kTemplateHubMetrics{};

} // namespace merovin
