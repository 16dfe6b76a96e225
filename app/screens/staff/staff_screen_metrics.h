#pragma once

namespace merovin {

// Sizes (pixels) and timings of the staff pages.
struct StaffScreenMetrics {
    int pageLoader = 72;
    int cellGap = 12;
    int contentWidth = 1100;
    int nameFlex = 3;
    int locationFlex = 2;
    int loadTimeoutMs = 10'000;
};

inline constexpr StaffScreenMetrics kStaffScreenMetrics{};

} // namespace merovin
