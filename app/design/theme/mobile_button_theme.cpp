/*
 * Puts together the button looks as plain values. The primary style stores filledBackground() as
 * its background function, so the fill is worked out from the states each time it is asked for.
 * The outlined and text styles set no background and show hover and press through a translucent
 * overlay instead.
 */
#include "app/design/theme/mobile_button_theme.h"

#include "app/design/theme/merovin_palette.h"

namespace merovin {

using namespace palette;

QColor filledBackground(MerovinControlStates states)
{
    // The first match wins, so the order is the priority: a button both hovered and pressed gets
    // the pressed colour, and a disabled one ignores the rest.
    if (states & MerovinControlState::disabled) {
        return withOpacity(kFilled, 0.35);
    }
    if (states & MerovinControlState::pressed) {
        return color(kFilledPressed);
    }
    if (states & (MerovinControlState::hovered | MerovinControlState::focused)) {
        return color(kFilledHover);
    }
    return color(kFilled);
}

MerovinButtonStyle merovinPrimaryButtonStyle(const QStringList& fontFamilyFallback)
{
    MerovinButtonStyle style;
    style.labelWeight = 700;
    style.fontFamilyFallback = fontFamilyFallback;
    style.foreground = Qt::white;
    style.background = filledBackground;
    style.padding = QMargins(18, 10, 18, 10);
    style.radius = kMerovinButtonRadius;
    return style;
}

MerovinButtonStyle merovinOutlinedButtonTheme()
{
    MerovinButtonStyle style;
    style.labelWeight = 600;
    style.foreground = Qt::white;
    style.overlay = withOpacity(kFilled, 0.08);
    style.padding = QMargins(18, 10, 18, 10);
    style.radius = kMerovinButtonRadius;
    style.border = [](MerovinControlStates states) -> std::optional<MerovinBorderSide> {
        // Returns a side for every state, so the outline stays when disabled and only changes its
        // colour.
        return MerovinBorderSide{color((states & MerovinControlState::disabled) ? kLine : kStrongLine), 1};
    };
    return style;
}

MerovinButtonStyle merovinTextButtonTheme()
{
    MerovinButtonStyle style;
    style.labelWeight = 600;
    style.foreground = color(kSecondary);
    style.overlay = withOpacity(kFilled, 0.08);
    // Toolkit defaults for a text button: 12 by 8 padding, fully rounded corners.
    style.padding = QMargins(12, 8, 12, 8);
    // Half of the style's default minimum height of 40, so at that height the ends are half
    // circles.
    style.radius = 20;
    return style;
}

MerovinButtonStyle merovinElevatedButtonTheme()
{
    return merovinPrimaryButtonStyle();
}

MerovinButtonStyle merovinFilledButtonTheme()
{
    return merovinPrimaryButtonStyle();
}

} // namespace merovin
