#pragma once

#include <QRgb>

#include "app/design/theme/merovin_palette.h"

namespace merovin {

// Sizes (pixels), timings and shades shared across the kit: layout rules, the focus ring, tap feedback,
// wrapped texts and the busy indicators.
struct MerovinLayoutMetrics {
    int tileLeadingGap = 12;
    int twoColumnWidth = 720;   // adaptive grids split in two from this width
    int wrappedTextWidth = 400; // preferred width of a text that wraps
};

struct MerovinFocusRingMetrics {
    qreal width = 2;
    QRgb color = palette::kAccent;
};

struct MerovinTapMetrics {
    QRgb hoverFill = qRgba(255, 255, 255, 10);
};

struct MerovinBusyMetrics {
    int spinnerTurnMs = 1333;
    qreal spinnerMinSweep = 30; // degrees
    qreal spinnerSweepRange = 240;
    qreal spinnerRotation = 720; // degrees per cycle
    int loaderCycleMs = 1600;
    qreal loaderOrbit = 0.28; // of the side
    qreal loaderDot = 0.22;
    qreal loaderPulseBase = 0.75;
    qreal loaderPulse = 0.25;
    qreal loaderDotRadius = 0.3; // of the dot
};

inline constexpr MerovinLayoutMetrics kLayoutMetrics{};
inline constexpr MerovinFocusRingMetrics kFocusRingMetrics{};
inline constexpr MerovinTapMetrics kTapMetrics{};
inline constexpr MerovinBusyMetrics kBusyMetrics{};

} // namespace merovin
