#pragma once

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels) and fonts of what the kit's sheets hold: forms, choices, messages, confirmations, progress.

// Shared by every sheet's content.
struct MerovinSheetContentMetrics {
    MerovinFontSpec title{20, 700};
    MerovinFontSpec message{14};
    qreal messageLineHeight = 1.4;
    int gap = 8;                    // title to text, between wrapped buttons
    int sectionGap = 16;            // before the body, notice and actions
    int fallbackScreenHeight = 900; // without a screen
};

struct MerovinFormSheetMetrics {
    int icon = 20;
    int iconGap = 12;
    int progressGap = 12;
    int minBodyHeight = 120;
    qreal bodyScreenShare = 0.8; // of the screen height, less the chrome
    int bodyChrome = 160;
};

struct MerovinChoiceSheetMetrics {
    int inset = 8;
    qreal rowRadius = 8;
    int rowVerticalPadding = 12;
    MerovinFontSpec label{16, 500};
    int selectedWeight = 700;
    int detailGap = 2;
    MerovinFontSpec detail{12};
    int check = 24;
    MerovinFontSpec group{12, 600, false, 0.6};
    int groupAbove = 12;
    int groupBelow = 4;
    qreal screenShare = 0.6; // of the screen height at most
};

struct MerovinMessageSheetMetrics {
    int toneIcon = 40;
    int toneGap = 12;
    int actionsGap = 24;
};

struct MerovinConfirmSheetMetrics {
    int icon = 22;
    int detailsGap = 12;
    int buttonGap = 12;
};

struct MerovinProgressSheetMetrics {
    int loader = 56;
    MerovinFontSpec percent{12, 400, true};
    int percentGap = 6;
    int messageGap = 12;
};

inline constexpr MerovinSheetContentMetrics kSheetContentMetrics{};
inline constexpr MerovinFormSheetMetrics kFormSheetMetrics{};
inline constexpr MerovinChoiceSheetMetrics kChoiceSheetMetrics{};
inline constexpr MerovinMessageSheetMetrics kMessageSheetMetrics{};
inline constexpr MerovinConfirmSheetMetrics kConfirmSheetMetrics{};
inline constexpr MerovinProgressSheetMetrics kProgressSheetMetrics{};

} // namespace merovin
