#pragma once

#include "app/design/theme/merovin_palette.h"

#include <QRgb>

namespace merovin {

// Sizes (pixels) and shades of the test-phone verifier and its sheet.
struct TestPhoneVerifierMetrics {
    int gap = 12; // between the controls of a view
    int buttonGap = 8;
    int rowGap = 8; // between the verified numbers
    int markSize = 20;
    int markGap = 8;
    int titleGap = 16;
    QRgb text = palette::kWhite;
    QRgb verified = palette::kSuccess;
    QRgb error = palette::kError;
};

inline constexpr TestPhoneVerifierMetrics kTestPhoneVerifierMetrics{};

} // namespace merovin
