#pragma once

#include "app/design/theme/merovin_palette.h"

#include <QMargins>
#include <QtGlobal>

namespace merovin {

// Sizes (pixels), times and colours of the compact wizard's AI pages and their social controls.
struct WizardAiMetrics {
    int side = 24;
    QMargins corners{8, 8, 8, 0};
    int cornerButton = 48;
    int gap = 16;
    int smallGap = 8;
    int tinyGap = 4;
    int sectionGap = 24;
    int buttonHeight = 52;
    int connectRadius = 8;
    int connectTextMinimum = 10; // a narrow button's label shrinks down to this pixel size
    int facebookGlyph = 20;
    int instagramGlyph = 22;
    int border = 1;
    int rowRadius = 12;
    QMargins rowPadding{14, 12, 14, 12};
    int rowIcon = 20;
    int rowAvatar = 28;
    int pageAvatar = 36;
    int sourceAvatar = 24;
    int largeInitialAbove = 28; // a wider avatar's initial is bodyBold, a narrower one's captionBold
    int spinner = 20;
    int smallSpinner = 16;
    int checkGlyph = 22;
    int chevron = 20;
    int globe = 20;
    int noteGlyph = 16;
    int mark = 120;
    int errorGlyph = 64;
    int statusLineHeight = 24;
    int fadeMs = 320;
    int cycleMs = 2600;
    int sheetMaxPercent = 70;
    int sheetListMin = 104;
    QMargins sheetPadding{16, 12, 16, 16};
    int previewMaxWidth = 372;
    int toastMs = 4000;
};

inline constexpr WizardAiMetrics kWizardAiMetrics{};

namespace wizard_ai_colors {
inline constexpr QRgb kBackground = palette::kPage;
inline constexpr QRgb kAccent = palette::kAccent;
inline constexpr QRgb kGradientEnd = palette::kWarmRed;
inline constexpr QRgb kFacebookBlue = 0xFF1877F2;
inline constexpr QRgb kInstagramFill = palette::kLine;
inline constexpr QRgb kInstagramBorder = palette::kStrongLine;
inline constexpr QRgb kRowFill = palette::kSurface;
inline constexpr QRgb kSheet = palette::kSurface;
inline constexpr QRgb kRowBorder = palette::kLine;
inline constexpr QRgb kError = palette::kError;
} // namespace wizard_ai_colors

} // namespace merovin
