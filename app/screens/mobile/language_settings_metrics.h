#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the compact language screen: its bar, the list and its rows.
struct LanguageSettingsMetrics {
    int appBarHeight = 56;
    QMargins barPadding{16, 0, 16, 0};
    QMargins contentPadding{16, 16, 16, 16};
    QMargins rowPadding{16, 12, 16, 12};
    int rowHeight = 48; // at least
    int check = 24;
};

inline constexpr LanguageSettingsMetrics kLanguageSettingsMetrics{};

} // namespace merovin
