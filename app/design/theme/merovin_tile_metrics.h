/*
 * Groups the default measures of the tiles and of what sits at their ends into plain structs, each
 * with one compile-time constant for the code that lays out and paints them.
 */
#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's settings, account and list tiles and their trailing widgets.

struct MerovinSettingsTileMetrics {
    QMargins padding{16, 16, 16, 16};
    qreal radius = 12;
    int iconBox = 36;
    qreal iconBoxRadius = 8;
    // Box, inset and icon depend on each other: 36 less 8 on both sides leaves the 20 of the icon.
    int iconBoxInset = 8;
    int icon = 20;
    qreal iconTintOpacity = 0.12;
    int leadingGap = 16;
    MerovinFontSpec title{16, 600};
    int subtitleGap = 2;
    MerovinFontSpec subtitle{12};
    int contentGap = 12;
    int trailingGap = 12;
    int chevron = 20;
    qreal hoverOpacity = 0.04;
};

struct MerovinTrailingMetrics {
    int gap = 8;
    int statusDot = 8;
    MerovinFontSpec statusLabel{12};
    int chevron = 20;
    MerovinFontSpec label{14, 600};
    int spinner = 18;
    int spinnerStroke = 2;
    MerovinFontSpec value{13};
};

struct MerovinSwitchMetrics {
    int width = 52;
    int height = 32;
    qreal trackInset = 1;
    qreal offBorder = 2;
    qreal onKnob = 24;
    qreal offKnob = 16;
    // Half the track's height, so the knob is centred in the rounded end. In a width of 52 its
    // centre moves from 16 to 36, and the larger knob keeps 4 pixels to the edge, the smaller one
    // 8.
    qreal knobCentreInset = 16; // from the near end
    qreal readOnlyOpacity = 0.38;
};

struct MerovinAvatarMetrics {
    qreal fillOpacity = 0.2;
    // An avatar of radius 24 is 48 high, which gives an initial of 19.2.
    qreal initialScale = 0.4; // of the height
    int initialWeight = 700;
};

struct MerovinAccountTileMetrics {
    QMargins padding{16, 16, 16, 16};
    int gap = 16;
    int avatarRadius = 24;
    MerovinFontSpec name{16, 700};
    int emailGap = 2;
    MerovinFontSpec email{12};
    int chevron = 20;
    qreal radius = 12;
};

struct MerovinListTileMetrics {
    // With 12 of padding above and below, 40 remain for the content at this height.
    int minHeight = 64;
    QMargins padding{16, 12, 16, 12};
    MerovinFontSpec title{16, 600};
    int subtitleGap = 2;
    MerovinFontSpec subtitle{14};
    int trailingGap = 8;
    int chevron = 18;
    qreal hoverOpacity = 0.05;
    qreal pressOpacity = 0.08;
};

inline constexpr MerovinSettingsTileMetrics kSettingsTileMetrics{};
inline constexpr MerovinTrailingMetrics kTrailingMetrics{};
inline constexpr MerovinSwitchMetrics kSwitchMetrics{};
inline constexpr MerovinAvatarMetrics kAvatarMetrics{};
inline constexpr MerovinAccountTileMetrics kAccountTileMetrics{};
inline constexpr MerovinListTileMetrics kListTileMetrics{};

} // namespace merovin
