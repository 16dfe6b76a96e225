#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the scan result dialog: its frame, title area, details card and actions.
struct ScanResultMetrics {
    QMargins framePadding{1, 0, 1, 16}; // clear of the frame's one-pixel border
    qreal frameRadius = 12;
    qreal cardRadius = 8;
    QMargins titlePadding{20, 24, 20, 12};
    int badgeGap = 16;       // below the badge's circle
    int reasonGap = 8;       // above the refusal's reason
    int scrollReserve = 260; // of the dialog's most height, left to the title and the actions
    QMargins contentPadding{20, 20, 20, 0};
    QMargins noDetailsPadding{20, 20, 20, 20};
    int repeatGap = 16;  // below the repeated-scan notice
    int detailsGap = 20; // below the details card
    int divider = 1;
    QMargins detailPadding{16, 12, 16, 12};
    int detailGap = 16;    // between the label and the value column
    int valueLinesGap = 4; // between the value and its notes
    int valueGap = 8;      // before the value (the arrivals spinner)
    int arrivalsSpinner = 12;
    QMargins actionsPadding{20, 0, 20, 0};
    int actionGap = 8;
};

inline constexpr ScanResultMetrics kScanResultMetrics{};

} // namespace merovin
