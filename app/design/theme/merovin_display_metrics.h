#pragma once

#include <QMargins>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels), fonts and shades of the kit's display widgets.

struct MerovinRaisedBoxMetrics {
    qreal border = 1;
    qreal radius = 8;
};

struct MerovinNoticeMetrics {
    qreal radius = 12;
    qreal border = 1;
    float fillOpacity = 0.10f; // of the tone colour
    float lineOpacity = 0.30f;
    QMargins padding{12, 12, 12, 12};
    int gap = 12;
    int icon = 18;
    int spinnerStroke = 2;
    MerovinFontSpec title{14, 600};
    int titleGap = 2;
    MerovinFontSpec message{12};
    int contentGap = 8;
};

// The empty and error states.
struct MerovinStateMetrics {
    QMargins padding{24, 24, 24, 24};
    int maxWidth = 440;
    int icon = 56;
    int iconGap = 16;
    MerovinFontSpec title{16, 600};
    MerovinFontSpec message{14}; // error state
    int descriptionGap = 8;
    MerovinFontSpec description{12};
    int actionGap = 16;
};

struct MerovinInfoRowMetrics {
    QMargins padding{16, 12, 16, 12};
    int icon = 18;
    int iconGap = 12;
    MerovinFontSpec label{11, 600, false, 0.5};
    int labelGap = 4;
    MerovinFontSpec value{14, 600};
    int lineGap = 2;
    MerovinFontSpec detail{12}; // subtitle, caption and warning
    int warningGap = 4;
    int warningIcon = 14;
    int actionGap = 12;
    qreal hoverOpacity = 0.04;
};

struct MerovinStatsHeaderMetrics {
    QMargins padding{16, 16, 16, 17}; // the line under it included
    int ruleGap = 24;
    int ruleHeight = 34;
    int line = 1;
    MerovinFontSpec value{20, 700};
    int valueGap = 2;
    MerovinFontSpec label{10, 600, false, 0.6};
    int captionGap = 8;
    MerovinFontSpec caption{12, 600};
};

struct MerovinProgressBarMetrics {
    int height = 4;
    qreal radius = 2;
    int settleMs = 250;
    int sweepMs = 1800;
    double sweepSpeed = 1.4; // head travel per sweep
    double sweepTail = 0.45; // tail lag behind the head
};

// Tinted discs: status icons and event badges.
struct MerovinDiscMetrics {
    int size = 40;
    float tintOpacity = 0.15f;
    int statusDot = 12;
    int eventIcon = 20;
};

struct MerovinBadgeMetrics {
    qreal radius = 9999; // a pill
    qreal border = 1;
    qreal brandFillOpacity = 0.15;
    QMargins padding{6, 2, 6, 2};
    MerovinFontSpec label{10, 600};
};

inline constexpr MerovinRaisedBoxMetrics kRaisedBoxMetrics{};
inline constexpr MerovinNoticeMetrics kNoticeMetrics{};
inline constexpr MerovinStateMetrics kStateMetrics{};
inline constexpr MerovinInfoRowMetrics kInfoRowMetrics{};
inline constexpr MerovinStatsHeaderMetrics kStatsHeaderMetrics{};
inline constexpr MerovinProgressBarMetrics kProgressBarMetrics{};
inline constexpr MerovinDiscMetrics kDiscMetrics{};
inline constexpr MerovinBadgeMetrics kBadgeMetrics{};

} // namespace merovin
