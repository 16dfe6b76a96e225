#pragma once

#include <QRgb>

namespace merovin {

// Sizes of the compact member page, its pass cards, its QR view and its sheets.
struct CompactMemberMetrics {
    int pageLoader = 72;
    int sectionLoader = 32;
    int padding = 16;
    int gap = 8;
    int labelColumn = 96;
    int shortcut = 36;
    QRgb chatGreen = 0xFF25D366; // WhatsApp's green, on its chat shortcut
    int badgeIcon = 20;
    int actionTile = 36;
    int bandHeight = 8;
    int bandGap = 12;
    int qrSize = 280;
    int qrMargin = 20;
    int closeWidth = 200;
    int closeHeight = 48;
    int stampTile = 44;
    int stampPicture = 26;
    int stampTilesPerRow = 7;
    int buttonHeight = 48;
    qreal createSheetHeight = 0.85;
    qreal renewSheetHeight = 0.9;
};
inline constexpr CompactMemberMetrics kCompactMemberMetrics{};

} // namespace merovin
