#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the account widgets: the avatar button and its menu, the switcher sheet and row.
struct AccountWidgetMetrics {
    QMargins buttonPadding{0, 0, 8, 0};
    int menuRowHeight = 48;
    QMargins menuRowPadding{16, 0, 16, 0};
    int menuItemGap = 12;
    QMargins sheetListPadding{0, 12, 0, 12};
    QMargins optionPadding{16, 12, 16, 12};
    int optionGap = 16;
    QMargins switcherRowPadding{16, 16, 16, 16};
    int switcherRowGap = 16;
};

inline constexpr AccountWidgetMetrics kAccountWidgetMetrics{};

} // namespace merovin
