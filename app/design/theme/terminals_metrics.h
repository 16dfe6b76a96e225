/*
 * Gathers sizes, durations and colours as default member values of one struct, with a single
 * compile-time instance to read them from. Most colours refer to the palette and follow it when it
 * changes.
 */
#pragma once

#include "app/design/theme/merovin_palette.h"

#include <QRgb>

namespace merovin {

// Sizes (pixels), times and colours of the terminal screens and the doors list.
struct TerminalsMetrics {
    int contentMaxWidth = 880;
    int loaderSize = 72;
    int sheetMaxWidth = 560;
    int tileIconSize = 40;
    int trailingSpacing = 4;
    int fieldSpacing = 12;
    int kindCardSpacing = 12;
    int kindCardLines = 3;
    // Milliseconds, so 20 seconds here and 30 for the doors.
    int managerStatusMs = 20'000;
    int doorsStatusMs = 30'000;
    int avatarSize = 40;
    int avatarDot = 13;
    int avatarDotRim = 2;
    int openButtonSize = 44;
    int openButtonIcon = 22;
    int openRingSize = 18;
    int statusDotSize = 10;
    int errorIconSize = 48;
    int sentSnackMs = 3000;
    int failedSnackMs = 8000;
    QRgb accent = palette::kAccent;
    qreal accentDiscAlpha = 0.12;
    QRgb online = palette::kSuccess;
    QRgb offline = palette::kMuted;
    // Has the same palette entry as lagging, so the two cannot be told apart by colour.
    QRgb spans = palette::kWarning;
    QRgb lagging = palette::kWarning;
    QRgb failed = palette::kError;
    QRgb controllerLine = palette::kSecondary;
    // Alpha comes first in a QRgb; the leading FF makes it opaque.
    QRgb dotRim = 0xFF161C24;
};

inline constexpr TerminalsMetrics kTerminalsMetrics{};

} // namespace merovin
