#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels) and fonts of the kit's page: its app bar, content padding and header buttons.
struct MerovinPageMetrics {
    int appBarHeight = 56;
    int line = 1;
    int titleInset = 16;        // before the title without a back button
    int backTitleInset = 4;     // before the back button
    int backTitleGap = 8;       // between the back button and the title
    int scopedTitleSpacing = 4; // title spacing under a back scope
    MerovinFontSpec title{24, 700};
    int actionGap = 8;
    int actionsEndGap = 16;
    int backButton = 48;
    QMargins sectionsPadding{16, 16, 16, 48};
    int sectionGap = 24;
    int sectionsSpacing = 0; // the sections place their own gaps
    QMargins bodyPadding{16, 16, 16, 16};
};

// The filled add button of a page header.
struct MerovinHeaderAddMetrics {
    int face = 34;
    int compactWidth = 46; // the face and its end padding
    qreal radius = 8;
    qreal ringGap = 4;
    int iconInset = 7;
    int icon = 20;
};

inline constexpr MerovinPageMetrics kPageMetrics{};
inline constexpr MerovinHeaderAddMetrics kHeaderAddMetrics{};

} // namespace merovin
