#pragma once

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"

#include <QRgb>

namespace merovin {

// Sizes (pixels), fonts and colours of the analytics screens and their charts.
struct AnalyticsMetrics {
    // Palette of the dark cards.
    QRgb cardFill = palette::kSurface;
    QRgb hairline = palette::kLine;
    QRgb accent = palette::kAccent;
    QRgb deepRed = palette::kWarmRed;
    QRgb grey = palette::kSecondary;
    QRgb muted = palette::kMuted;
    QRgb light = palette::kLight;
    QRgb pillSelected = palette::kFilled;
    QRgb heatLow = 0x59B22A1F; // 35 % opacity
    QRgb errorRed = palette::kError;
    QRgb background = palette::kPage; // the page's own, so a capped column shows no band beside it

    MerovinFontSpec axisText{10};
    MerovinFontSpec cardHeader{12, 600, false, 0.5};
    MerovinFontSpec figureLabel{12, 500}; // over a figure or a tile's value
    // Section and card.
    int sectionGap = 24;
    int sectionTitleGap = 8;
    int sectionTitleInset = 4;
    int cardRadius = 12;
    int hairlineWidth = 1;
    int cardPadding = 16;
    // KPI tile.
    int tilePaddingX = 16;
    int tilePaddingY = 12;
    int tileGap = 4;
    int tileLineHeight = 18;
    int tileSparkGap = 8;
    int tileSpacing = 12;
    int tileOneColumnWidth = 320;
    int deltaIconSize = 13;
    int deltaIconGap = 2;
    qreal sparkWidth = 1.6;
    // Pills.
    int pillSpacing = 8;
    int pillMinHeight = 36;
    int pillPaddingX = 12;
    int pillPaddingY = 8;
    // Trend bars.
    int trendHeight = 180;
    int trendLeftAxis = 32;
    int trendBottomAxis = 24;
    int trendLabelGap = 6;
    int trendBarRadius = 3;
    int trendBarSpan = 220;
    int trendMinBar = 3;
    int trendMaxBar = 18;
    // Heat map.
    int heatLabelColumn = 34;
    int heatGap = 2;
    int heatMinCell = 6;
    int heatMaxCell = 30;
    int heatRadius = 3;
    int heatAxisGap = 4;
    // Funnel.
    int funnelBlockPadding = 4;
    int funnelTrackHeight = 8;
    int funnelShareWidth = 44;
    int funnelShareGap = 8;
    // Segments.
    int segmentHeight = 12;
    int segmentLegendGap = 12;
    int legendSpacingX = 16;
    int legendSpacingY = 8;
    int legendDot = 8;
    int legendDotGap = 6;
    int legendValueGap = 4;
    // Figures and action rows.
    int figureSpacing = 12;
    int actionMinHeight = 48;
    int actionIconSize = 20;
    int actionRadius = 8;
    int actionSpacing = 12;
    // Screens.
    int screenMargin = 16;
    int screenBottomMargin = 48;
    int loaderSize = 56;
    int loaderAreaHeight = 240;
    int panelGap = 48;
    int panelIconSize = 56;
    int noteGap = 8;
    int busiestGap = 12;
    int fadeMs = 150;
    // Member rows.
    int memberRowMinHeight = 52;
    int memberRowPadding = 8;
    int rankWidth = 28;
    int listTopMargin = 8;
};

inline constexpr AnalyticsMetrics kAnalyticsMetrics{};

} // namespace merovin
