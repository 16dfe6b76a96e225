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
    int chipPadding = 4;
    int chipLabelGap = 8;
    int chipGap = 6;
    int connector = 16;
    int narrowConnector = 10;
    int headerGap = 12;
    int sectionGap = 24;
    int rowGap = 12;
    int smallGap = 8;
    int cardMinWidth = 150;
    // The visual cards of the setup step.
    int cardRadius = 12;
    QMargins cardPadding{12, 12, 12, 12};
    int tileCorner = 8;
    int iconTile = 40;
    int barcodePictogram = 44;
    int pictogramWidth = 76;
    int cardHeight = 96;
    int swatch = 34;
    int tile = 128;
    int publishMaxWidth = 440;
    int confirmMaxWidth = 368;
    int kindBoxWidth = 200;
    int linkIcon = 20;
    int spinner = 48;
    int swatchBorder = 1;
    int chosenSwatchBorder = 3;
    // Design step: the image tiles, the error bar and the AI-or-manual choice.
    int tileRadius = 12;
    int tileIcon = 32;
    int tileSpinner = 28;
    int tileLabelGap = 6;
    int choiceMaxWidth = 420;
    int choiceMark = 96;
    int aiButtonHeight = 48;
    int manualButtonHeight = 44;
    QMargins barPadding{12, 10, 8, 10};
    int barRadius = 8;
    int barTextGap = 2;
    // The image chooser.
    int chooserMaxWidth = 760;
    int chooserMaxHeight = 640;
    int chooserGridHeight = 420;
    int chooserGap = 8;
    int chooserCheck = 20;
    int chosenTileBorder = 2;
    int tileBorder = 1;
    // The colour dialog and the stamp and tier controls.
    int colorDialogMaxWidth = 380;
    int saturationFieldHeight = 180;
    int colorSample = 36;
    int hexBoxWidth = 140;
    int swatchCheck = 18;
    int tierThresholdWidth = 130;
    int tierBadgeWidth = 110;
    int tierRemoveWidth = 40;
    int noteIcon = 14;
};

inline constexpr DesignerMetrics kDesignerMetrics{};

} // namespace merovin
