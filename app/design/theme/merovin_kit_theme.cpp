/*
 * Builds the kit's dark theme and puts it on Qt widgets. kitDarkBase sets the surfaces, the scheme
 * and the basic text roles; merovinKitTheme starts from that and adds buttons, radii and
 * interaction colours. merovinPaletteOf translates a theme into a QPalette, which
 * applyMerovinTheme sets on a widget together with the body font before installing the
 * application's style.
 */
#include "app/design/theme/merovin_kit_theme.h"

#include <QWidget>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_style.h"

namespace merovin {

using namespace palette;

namespace {

// Goes through merovinFont, so building a theme also registers the embedded fonts if an
// application exists and nothing has done so yet.
MerovinTextRole role(qreal size, int weight, QRgb rgb = kWhite, bool mono = false)
{
    return {merovinFont(size, weight, mono), color(rgb)};
}

} // namespace

MerovinTheme kitDarkBase()
{
    MerovinTheme t;
    t.dark = true;
    t.fontFamily = kGeist;
    t.scaffold = color(kPage);
    t.canvas = color(kPage);
    t.card = color(kSurface);
    t.divider = color(kLine);
    t.appBar = color(kPage);
    t.cardRadius = 8;
    t.largeTitle = role(20, 700);
    t.mediumTitle = role(16, 700);
    t.mediumBody = role(14, 400);
    t.smallBody = role(12, 400, kSecondary);
    t.smallLabel = role(10, 400, kMuted, true);
    // Filled by position in the order MerovinColorScheme declares its colours, each followed by
    // its "on" colour. Reordering those fields would swap colours without a compile error.
    t.scheme = {color(kAccent),  Qt::white, color(0xFFB22A1F),        Qt::black, color(0xFFCF6679), Qt::black,
                color(kSurface), Qt::white, color(kSchemeBackground), Qt::white};
    return t;
}

MerovinTheme merovinKitTheme()
{
    MerovinTheme t = kitDarkBase();
    // Replaces two scheme colours of the base; their "on" colours stay black.
    t.scheme.secondary = color(kWarmRed);
    t.scheme.error = color(kError);
    t.textButton = merovinTextButtonTheme();
    t.outlinedButton = merovinOutlinedButtonTheme();
    t.elevatedButton = merovinElevatedButtonTheme();
    t.filledButton = merovinFilledButtonTheme();
    t.appBarTitle = role(24, 700);
    t.inputHint = role(14, 400, kSecondary);
    t.menuText = role(14, 400);
    t.tooltipText = role(12, 400);
    t.snackBarText = role(14, 400);
    t.dialogRadius = 20;
    t.menuRadius = 8;
    t.tooltipRadius = 4;
    t.checkboxRadius = 4;
    t.inputRadius = 12;
    t.hover = withOpacity(kWhite, 0.04);
    t.focus = withOpacity(kAccent, 0.12);
    t.splash = withOpacity(kAccent, 0.08);
    t.highlight = withOpacity(kAccent, 0.05);
    t.selection = withOpacity(kAccent, 0.30);
    t.cursor = color(kAccent);
    return t;
}

QPalette merovinPaletteOf(const MerovinTheme& t)
{
    QPalette p;
    p.setColor(QPalette::Window, t.scaffold);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, t.card);
    p.setColor(QPalette::AlternateBase, t.divider);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::PlaceholderText, color(kMuted));
    p.setColor(QPalette::Button, t.divider);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::white);
    // A theme straight from kitDarkBase has no selection colour, and a default QColor is invalid,
    // so the kit's own accent at 0.3 steps in.
    p.setColor(QPalette::Highlight, t.selection.isValid() ? t.selection : withOpacity(kAccent, 0.3));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, color(kLine));
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, t.scheme.primary);
    p.setColor(QPalette::Mid, color(kStrongLine));
    p.setColor(QPalette::Dark, color(kPage));
    p.setColor(QPalette::Light, color(kStrongLine));
    // Has to follow the calls above: setColor without a group writes all groups, the disabled one
    // included, and would undo these.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, withOpacity(kWhite, 0.38));
    }
    return p;
}

void applyMerovinTheme(QWidget* widget, const MerovinTheme& theme)
{
    // Without a widget the application's style is not installed either.
    if (!widget) {
        return;
    }
    widget->setPalette(merovinPaletteOf(theme));
    widget->setFont(theme.mediumBody.font);
    installMerovinStyle(theme);
}

} // namespace merovin
