#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include "app/design/theme/mobile_button_theme.h"

class QWidget;

namespace merovin {

// A text role: font and colour.
struct MerovinTextRole {
    QFont font;
    QColor color = Qt::white;
};

// The colour scheme of a theme.
struct MerovinColorScheme {
    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface, background, onBackground;
};

// A theme object: palette, scheme, text roles, shapes and button styles, applied to Qt widgets through
// applyMerovinTheme.
struct MerovinTheme {
    bool dark = true;
    QColor scaffold, canvas, card, divider, appBar;
    MerovinColorScheme scheme;
    MerovinTextRole largeTitle, mediumTitle, mediumBody, smallBody, smallLabel, appBarTitle, inputHint, menuText,
        tooltipText, snackBarText;
    qreal cardRadius = 8, dialogRadius = 20, menuRadius = 8, tooltipRadius = 4, checkboxRadius = 4, inputRadius = 12,
          buttonRadius = 10;
    QColor hover, focus, splash, highlight, selection, cursor;
    MerovinButtonStyle textButton, outlinedButton, elevatedButton, filledButton;
    QString fontFamily;
};

MerovinTheme kitDarkBase();
MerovinTheme merovinKitTheme();

// The Qt palette a theme gives widgets.
QPalette merovinPaletteOf(const MerovinTheme& theme);

// Puts the theme's palette and font on a widget (and so on its children), and makes the kit's style and
// palette the application's, for the windows, popups and dialogs outside it.
void applyMerovinTheme(QWidget* widget, const MerovinTheme& theme);

} // namespace merovin
