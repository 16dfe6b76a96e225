#pragma once

#include <QMargins>

namespace merovin {

// Sizes of the member page and its dialogs.
struct MemberDetailsMetrics {
    int pageLoader = 72;
    int sectionLoader = 40;
    int passesMinWidth = 820;
    int statusWidth = 110;
    int expiryWidth = 120;
    int actionsWidth = 190;
    int activityIconWidth = 40;
    int activityTimeWidth = 140;
    int eventBadge = 40;
    int statusDot = 8;
    int passIcon = 18;
    int cellGap = 8;
    int editSheetWidth = 800;
    int editTwoColumnsFrom = 601;
    int editColumnGap = 24;
    int editFieldGap = 16;
    int freezeSheetWidth = 480;
    int freezeGap = 16;
    int documentSheetWidth = 600;
    int documentLoadingHeight = 300;
    int copiedToastMs = 2000;
    // The activity filters inside their card, clear of its border.
    QMargins activityFiltersPadding{16, 12, 16, 12};
};

inline constexpr MemberDetailsMetrics kMemberDetailsMetrics{};

} // namespace merovin
