#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the account screen: its list, header, rows and the edit-name sheet.
struct AccountScreenMetrics {
    QMargins listPadding{16, 16, 16, 16};
    int headerGap = 8;
    int avatar = 80;
    QMargins sectionLabelPadding{16, 0, 0, 8};
    QMargins rowPadding{16, 16, 16, 16};
    QMargins sheetPadding{24, 24, 24, 24};
    int sheetGap = 16;
    int sectionGap = 24; // above a section's label
};

inline constexpr AccountScreenMetrics kAccountScreenMetrics{};

} // namespace merovin
