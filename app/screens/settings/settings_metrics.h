#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the settings page, its update sheet, the mobile-app sheet and the messaging page.
struct SettingsMetrics {
    int contentWidth = 880;
    int templateIcon = 40; // the active template row's leading image
    QMargins versionRowPadding{16, 12, 16, 12};
    int updateBodyGap = 12;
    int rule = 1;
    QMargins mobileAppPadding{24, 24, 24, 24};
    int mobileAppGap = 16;
    int messagingLoader = 72;
};

inline constexpr SettingsMetrics kSettingsMetrics{};

} // namespace merovin
