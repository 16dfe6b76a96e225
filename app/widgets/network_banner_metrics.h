#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the network banner above the shell's body.
struct NetworkBannerMetrics {
    QMargins noticeMargins{16, 12, 16, 0};
    int actionGap = 8;
};

inline constexpr NetworkBannerMetrics kNetworkBannerMetrics{};

} // namespace merovin
