#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) and times of the designer's AI panels and social connect controls.
struct DesignerAiMetrics {
    int panelWidth = 560;
    int previewPanelWidth = 880;
    int sideBySideMinWidth = 720;
    int previewColumn = 360;
    int gap = 16;
    int smallGap = 8;
    int sectionGap = 24;
    QMargins framePadding{24, 24, 24, 24};
    QMargins boxPadding{12, 10, 12, 10};
    int statusLineHeight = 24;
    int mark = 96;
    int smallSpinner = 20;
    int metaButtonHeight = 44;
    int cornerRadius = 8;
    int facebookGlyph = 20;
    int instagramGlyph = 22;
    int avatar = 36;
    int avatarGlyph = 18;
    int border = 1;
    int fadeMs = 320;
    int cycleMs = 2600;
};

inline constexpr DesignerAiMetrics kDesignerAiMetrics{};

} // namespace merovin
