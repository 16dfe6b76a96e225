#pragma once

#include <QRgb>

namespace merovin {

// Sizes and colours of the reader screens, the tag emulation sheet and the NFC scanner.
struct ReaderScreenMetrics {
    int settingsMaxWidth = 880;
    int passOrderMaxWidth = 840;
    int passOrderMargin = 16;
    int passOrderCardRadius = 12;
    int passOrderSeparatorGap = 6;
    int passOrderDividerIndent = 96;
    int passOrderRule = 1;
    int passOrderTextGap = 2;
    int sheetMaxWidth = 480;
    int sheetVisual = 100;
    int sheetLoader = 72;
    int sheetDoneIcon = 80;
    int sheetGapAbove = 8;
    int sheetGapBetween = 24;
    int sheetGapBelow = 16;
    int pulseOuter = 80;
    int pulseInner = 60;
    int pulseCore = 48;
    int pulseIcon = 24;
    qreal pulseOuterBorder = 3;
    qreal pulseInnerBorder = 2;
    int pulsePeriodMs = 1500;
    int scannerGap = 8;
    int scannerBoxRadius = 8;
};
inline constexpr ReaderScreenMetrics kReaderScreenMetrics{};

} // namespace merovin
