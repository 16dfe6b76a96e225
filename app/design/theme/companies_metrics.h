#pragma once

namespace merovin {

// Sizes (pixels) of the companies screens.
struct CompaniesMetrics {
    int contentMaxWidth = 880;
    int loaderSize = 72;
    int trailingSpacing = 4;
    int addSheetMaxWidth = 480;
    int sheetSpacing = 12;
    int fieldSpacing = 12;
    int sectionSpacing = 16;
    int disconnectSpinner = 18;
};

inline constexpr CompaniesMetrics kCompaniesMetrics{};

} // namespace merovin
