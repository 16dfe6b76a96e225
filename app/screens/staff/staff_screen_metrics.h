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
    // The staff member page's sessions table.
    int sessionsLoader = 40;
    int sessionsLoaderBox = 200;
    int dateFlex = 3;
    int timeFlex = 2;
    int sessionLocationFlex = 3;
    int durationFlex = 2;
};

inline constexpr StaffScreenMetrics kStaffScreenMetrics{};

} // namespace merovin
