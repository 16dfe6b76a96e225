#pragma once

#include <QMargins>

namespace merovin {

// Sizes (pixels) of the template designer: header, step strip, body panes, footer and the step forms.
struct DesignerMetrics {
    QMargins headerPadding{16, 10, 16, 10};
    QMargins footerPadding{24, 12, 24, 12};
    QMargins formPadding{24, 24, 24, 24};
    QMargins panePadding{24, 24, 24, 24};
    QMargins notePadding{12, 10, 12, 10};
    int formMaxWidth = 680;
    int paneWidth = 480;
    int chipBadge = 22;
    int chipGap = 6;
    int connector = 16;
    int narrowConnector = 10;
    int headerGap = 12;
    int sectionGap = 24;
    int rowGap = 12;
    int smallGap = 8;
    int cardMinWidth = 150;
    int cardHeight = 96;
    int swatch = 32;
    int tile = 128;
    int publishMaxWidth = 440;
    int confirmMaxWidth = 368;
    int kindBoxWidth = 200;
    int spinner = 48;
    int swatchBorder = 1;
    int chosenSwatchBorder = 3;
    // The sheet that holds the designer is as wide as the window allows.
    int sheetMaxWidth = 4096;
    int sheetInset = 48;
    int sheetHeightInset = 300;
};

inline constexpr DesignerMetrics kDesignerMetrics{};

} // namespace merovin
