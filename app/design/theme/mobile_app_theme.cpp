/*
 * Builds the dark theme on the first call and returns the same object by reference from then on.
 * Surface colours and the colour scheme come first, then the button looks from the button theme
 * functions, and last the text roles, which all start from one system font.
 */
#include "app/design/theme/mobile_app_theme.h"

#include <QFontDatabase>

namespace merovin {

const MerovinTheme& mobileDarkTheme()
{
    // A local static is initialised once even when threads race for it. The system font is read at
    // that moment, so a later change of it does not reach the theme.
    static const MerovinTheme theme = [] {
        MerovinTheme t;
        t.dark = true;
        t.scaffold = QColor::fromRgba(0xFF0A0A0A);
        t.canvas = t.scaffold;
        t.appBar = QColor::fromRgba(0xFF2A2A2A);
        // Dark scheme tones derived from the orange seed 0xFFFF6600.
        t.scheme = {QColor::fromRgba(0xFFFFB68F), QColor::fromRgba(0xFF552000), QColor::fromRgba(0xFFE5BFAA),
                    QColor::fromRgba(0xFF422B1D), QColor::fromRgba(0xFFFFB4AB), QColor::fromRgba(0xFF690005),
                    QColor::fromRgba(0xFF1A120E), QColor::fromRgba(0xFFF0DFD8), QColor::fromRgba(0xFF1A120E),
                    QColor::fromRgba(0xFFF0DFD8)};
        // Copied from the scheme, which therefore has to be filled before this line.
        t.card = t.scheme.surface;
        t.divider = QColor::fromRgba(0xFF53433B);
        t.textButton = merovinTextButtonTheme();
        t.outlinedButton = merovinOutlinedButtonTheme();
        t.elevatedButton = merovinElevatedButtonTheme();
        t.filledButton = merovinFilledButtonTheme();
        // The platform's own font: the application's default is the kit's.
        const QFont base = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        for (MerovinTextRole* r : {&t.largeTitle, &t.mediumTitle, &t.mediumBody, &t.smallBody, &t.smallLabel,
                                   &t.appBarTitle, &t.inputHint, &t.menuText, &t.tooltipText, &t.snackBarText}) {
            r->font = base;
            r->color = Qt::white;
        }
        t.fontFamily = base.family();
        return t;
    }();
    return theme;
}

} // namespace merovin
