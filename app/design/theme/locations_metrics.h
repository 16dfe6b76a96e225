#pragma once

namespace merovin {

// Sizes (pixels) of the locations screens.
struct LocationsMetrics {
    int contentMaxWidth = 880;
    int loaderSize = 32;
    int tileIconSize = 40;
    int trailingSpacing = 4;
    int toastMs = 3000;
    int sheetMaxWidth = 800;
    int pairMinWidth = 600; // fields side by side from this width
    int fieldSpacing = 12;
    int closedTextWidth = 120;
};

inline constexpr LocationsMetrics kLocationsMetrics{};

} // namespace merovin
