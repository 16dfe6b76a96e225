/*
 * Fills the dialog, button and type looks from the palette and the kit's fonts, returning a new
 * value on each call.
 */
#include "app/design/theme/theme.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"

namespace merovin {

using namespace palette;

BrandDialogTheme brandDialogTheme()
{
    BrandDialogTheme t;
    t.fill = color(kSurface);
    t.border = color(kLine);
    // Black at alpha 0xB3, which is 179 of 255 or about 70 percent.
    t.barrier = QColor::fromRgba(0xB3000000);
    t.title = {merovinFont(MerovinFontRole::heading), Qt::white};
    return t;
}

BrandButtonTheme brandButtonTheme()
{
    BrandButtonTheme t;
    t.filled = merovinPrimaryButtonStyle();
    t.filled.background = [](MerovinControlStates s) {
        // Clears the focused bit before choosing, so focus alone gives the normal fill while hover
        // with focus still gives the hover one.
        return filledBackground(s & ~MerovinControlStates(MerovinControlState::focused));
    };
    return t;
}

BrandTypography brandTypography()
{
    const auto r = [](qreal size, int weight, qreal spacing = 0) {
        return MerovinTextRole{merovinFont(size, weight, false, spacing), Qt::white};
    };
    // Filled by position: the order must match the members of BrandTypography.
    return {r(34, 900, -0.5), r(28, 900, -0.4), r(24, 800, -0.2), r(20, 800),
            r(16, 600),       r(14, 700),       r(14, 400),       r(12, 400)};
}

} // namespace merovin
