#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the membership plans page and its plan sheet.
struct MembershipPlanMetrics {
    int contentWidth = 880;
    int sheetWidth = 600;
    int loaderSize = 72;
    int loaderPadding = 24;
    int rowButtonGap = 4;
    int fieldGap = 16;
    int pairGap = 12;
    int badgeGap = 6;
    int checkSize = 22;
    int existingCheckSize = 16;
};

inline constexpr MembershipPlanMetrics kMembershipPlanMetrics{};

} // namespace merovin
