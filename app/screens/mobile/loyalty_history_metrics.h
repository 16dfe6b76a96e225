#pragma once

namespace merovin {

// Sizes (pixels) of the loyalty history page.
struct LoyaltyHistoryMetrics {
    int loader = 72;
    int stateIcon = 64;
    int statePadding = 24;
    int stateGap = 12;
};

inline constexpr LoyaltyHistoryMetrics kLoyaltyHistoryMetrics{};

} // namespace merovin
