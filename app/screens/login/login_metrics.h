#pragma once

#include <QMargins>
#include <QSizeF>

namespace merovin {

// Sizes (pixels) of the sign-in screen: its column and views, the fields, buttons, divider and banner.
struct LoginMetrics {
    QSizeF brandLogo{120, 24}; // the brand panel's logo file's own size, known before the file is read
    QMargins canvasPadding{24, 48, 24, 48};
    int columnMaxWidth = 420;
    int viewGap = 16; // between the blocks of the form column and of the completing and fatal views
    QMargins headPadding{0, 0, 0, 8};
    int headGap = 8;
    int checkEmailGap = 14;
    int mailBadge = 64;
    int buttonHeight = 48;
    int cornerRadius = 10; // of the buttons and the fields' boxes
    QMargins linkPadding{2, 4, 2, 4};
    QMargins providerPadding{16, 0, 16, 0};
    int googleMark = 20;
    int appleMark = 22;
    int fieldLabelGap = 6;
    QMargins fieldPadding{14, 0, 6, 0};
    int fieldHeight = 48;
    int eyeIcon = 20;
    int dividerLine = 1;
    int dividerGap = 12;
    QMargins bannerPadding{12, 10, 8, 10};
    int bannerGap = 10;
    int bannerTextGap = 4;
};

inline constexpr LoginMetrics kLoginMetrics{};

} // namespace merovin
