#pragma once

namespace merovin {

// Sizes (pixels) of the campaigns page, its detail sheet, the wizard and their shared pieces.
struct CampaignMetrics {
    int loaderSize = 72;
    int tableMargin = 16;
    int tableMinWidth = 640;
    int statusColumnWidth = 110;
    int detailWidth = 600;
    int wizardWidth = 720;
    int pillRadius = 10;
    int pillPaddingX = 8;
    int pillPaddingY = 3;
    int tileSize = 36;
    int tileIcon = 18;
    int tileRadius = 10;
    int previewRadius = 16;
    int previewPadding = 14;
    int previewGap = 12;
    int stepGap = 20;
    int fieldGap = 12;
    int pairGap = 12;
    int chipGap = 8;
    int textGap = 4;
    int warningIcon = 16;
    int summaryIcon = 18;
    int summarySpinner = 16;
};

inline constexpr CampaignMetrics kCampaignMetrics{};

} // namespace merovin
