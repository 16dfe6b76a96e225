#pragma once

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
    int controllerLineSize = 12;
    int kindCardSpacing = 12;
    int kindCardLines = 3;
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
    int alertTextSize = 14;
    int titleTextSize = 15;
    int sentSnackMs = 3000;
    int failedSnackMs = 8000;
    QRgb accent = 0xFFE6965A;
    qreal accentDiscAlpha = 0.12;
    QRgb online = 0xFF22C55E;
    QRgb offline = 0xFF637381;
    QRgb spans = 0xFFFFAB00;
    QRgb lagging = 0xFFFFAB00;
    QRgb failed = 0xFFFF5630;
    QRgb controllerLine = 0xFF919EAB;
    QRgb dotRim = 0xFF161C24;
};

inline constexpr TerminalsMetrics kTerminalsMetrics{};

} // namespace merovin
