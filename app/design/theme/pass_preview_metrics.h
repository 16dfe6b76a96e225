#pragma once

#include <QMarginsF>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels) and fonts of the wallet pass preview's classic and Google faces and its barcode panel; the
// poster face is sized in proportion to its width.
struct PassPreviewMetrics {
    double maxWidth = 420;
    // Classic face.
    double classicRadius = 22;
    QMarginsF classicHeader{16, 16, 16, 12};
    double storefront = 32;
    double logoHeight = 50;
    double wideLogoWidth = 120;
    double headerGap = 10;
    MerovinFontSpec businessName{15, 700};
    double bannerRatio = 3;
    double veilOpacity = 0.3;
    double stampInset = 12;
    double fieldRowSide = 16;
    double fieldRowTop = 14;
    double fieldRowBottomWithBarcode = 12;
    double fieldRowBottom = 20;
    double extraFieldGap = 12;
    MerovinFontSpec fieldLabel{9, 700};
    double fieldLabelTracking = 0.8;
    double fieldValueGap = 3;
    MerovinFontSpec fieldValue{15, 700};
    double classicBarcodeSide = 16;
    double classicBarcodeBottom = 18;
    // Banner placeholder.
    double placeholderOpacity = 0.12;
    double placeholderIcon = 16;
    double placeholderGap = 6;
    MerovinFontSpec placeholderLabel{11, 600};
    double placeholderTracking = 0.5;
    // Barcode panel, before the barcode scale.
    double panelRadius = 12;
    double qrSide = 84;
    double qrPadding = 10;
    double stubWidth = 220;
    double stubHeight = 46;
    double stubPaddingX = 20;
    double stubPaddingY = 12;
    // Google face.
    double googleRadius = 20;
    QMarginsF googleHeader{16, 14, 16, 14};
    double logoCircle = 36;
    double googleStorefront = 20;
    double logoCircleGap = 12;
    MerovinFontSpec googleBusinessName{15, 500};
    double ruleOpacity = 0.18;
    double googleSide = 16;
    double googleTop = 14;
    MerovinFontSpec googleTitle{22, 400};
    double googleTitleLineHeight = 1.2;
    double googleFieldGap = 28;
    MerovinFontSpec googleLabel{12, 400};
    double googleValueGap = 2;
    MerovinFontSpec googleValue{18, 500};
    double googleBarcodeTop = 20;
    double heroGap = 20;
    double closingGap = 24;
    double heroWidth = 1032;
    double heroHeight = 812;
    // Poster face.
    double posterRatio = 844.0 / 1147.0;
    // The holder's title and the field rows: pixel size and letter spacing as shares of the width.
    MerovinFontSpec posterTitle{0.086, 700, false, -0.001};
    MerovinFontSpec posterTopLabel{0.038, 600};
    MerovinFontSpec posterTopValue{0.042, 500, true};
    MerovinFontSpec posterFieldLabel{0.036, 600};
    MerovinFontSpec posterFieldValue{0.044, 500, true};
    // A stamp's badge glyph, as a share of the stamp.
    MerovinFontSpec stampBadgeGlyph{0.34, 800, true};
    double shadowOpacity = 0.35;
    double shadowOffset = 10;
    double shadowBlur = 22;
    double borderOpacity = 0.2;
};

inline constexpr PassPreviewMetrics kPassPreviewMetrics{};

} // namespace merovin
