#pragma once

#include <QColor>
#include <QFont>

#include "app/design/theme/merovin_kit_theme.h"

namespace merovin {

// The Windows-style dialog look.
struct BrandDialogTheme {
    QColor fill, border, barrier;
    qreal borderWidth = 1, radius = 12;
    MerovinTextRole title;
};

// The Windows-style buttons: the default button keeps its look with corners 10; the filled one takes
// its background from filledBackground (focus alone does not lighten it).
struct BrandButtonTheme {
    qreal defaultRadius = 10;
    MerovinButtonStyle filled;
};

// The Windows-style type ramp.
struct BrandTypography {
    MerovinTextRole display, titleLarge, title, subtitle, bodyLarge, bodyStrong, body, caption;
};

BrandDialogTheme brandDialogTheme();
BrandButtonTheme brandButtonTheme();
BrandTypography brandTypography();

} // namespace merovin
