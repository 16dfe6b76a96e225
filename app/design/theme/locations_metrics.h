#pragma once

namespace merovin {

// Sizes (pixels) of the locations screens.
struct LocationsMetrics {
    int contentMaxWidth = 880;
    int loaderSize = 32;
    int tileIconSize = 40;
    int trailingSpacing = 4;
    int toastMs = 3000;
};

inline constexpr LocationsMetrics kLocationsMetrics{};

} // namespace merovin
