/*
 * Styles a QMenu from kMenuMetrics and the kit's palette, setting palette, font and window flags
 * first and then a style sheet for the items, icons and separators.
 */
#include "app/design/theme/merovin_menu_style.h"

#include "app/design/theme/merovin_choice_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/theme/merovin_palette.h"

#include <QMenu>

namespace merovin {

void applyMerovinMenuStyle(QMenu* menu)
{
    if (menu == nullptr) {
        return;
    }
    const MerovinMenuMetrics& m = kMenuMetrics;
    const QString surface = palette::color(palette::kLine).name();
    menu->setPalette(merovinPaletteOf(merovinKitTheme()));
    // Passes on the size alone, so a weight or spacing added to the menu's label spec would not
    // show here.
    menu->setFont(merovinFont(m.label.size));
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // Together with the translucent background this keeps the corners outside the rounded border
    // clear, with no system frame or shadow around them. Changing window flags hides a visible
    // widget, so style the menu before showing it.
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // Each arg() fills the lowest marker left, wherever it occurs, so the calls must stay in the
    // order %1 to %8. The disabled text's alpha of 97 is 0.38 * 255, the share merovinPaletteOf
    // uses.
    menu->setStyleSheet(QStringLiteral("QMenu{background:%1;border:1px solid %1;border-radius:%2px;padding:%3px 0;"
                                       "color:white;}"
                                       "QMenu::item{padding:%4px %5px %4px %6px;background:transparent;}"
                                       "QMenu::item:selected{background:rgba(255,255,255,%7);}"
                                       "QMenu::item:disabled{color:rgba(255,255,255,97);}"
                                       "QMenu::icon{padding-left:%6px;}"
                                       "QMenu::separator{height:1px;background:%8;margin:%3px 0;}")
                            .arg(surface)
                            .arg(m.radius)
                            .arg(m.verticalPadding)
                            .arg((m.itemHeight - m.label.size) / 3)
                            .arg(m.itemPadding.right())
                            .arg(m.itemPadding.left())
                            .arg(qRound(m.hoverOpacity * 255))
                            .arg(palette::color(palette::kStrongLine).name()));
}

} // namespace merovin
