#pragma once

#include "app/design/theme/merovin_palette.h"

#include <QRgb>

namespace merovin {

// Sizes (pixels), times and colours of the team members screen and its sheets.
struct TeamMetrics {
    int contentMaxWidth = 880;
    int loaderSize = 72;
    int sheetMaxWidth = 560;
    int avatarRadius = 20;
    int fieldSpacing = 12;
    int rowSpacing = 8;
    int dotSize = 10;
    int spinnerSize = 24;
    int descriptionLines = 2;
    int noticeMs = 3000;
    qint64 photoMaxBytes = 1024 * 1024;
    QRgb active = palette::kSuccess;
    QRgb inactive = palette::kMuted;
    QRgb destructive = palette::kError;
};

inline constexpr TeamMetrics kTeamMetrics{};

} // namespace merovin
