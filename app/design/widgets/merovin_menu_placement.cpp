#include "app/design/widgets/merovin_menu_placement.h"

#include <QMenu>
#include <QWidget>

namespace merovin {

QPoint merovinMenuTopLeft(const QRect& bounds, const QPoint& wanted, const QSize& size)
{
    const int x = qMax(bounds.left(), qMin(wanted.x(), bounds.left() + bounds.width() - size.width()));
    const int y = qMax(bounds.top(), qMin(wanted.y(), bounds.top() + bounds.height() - size.height()));
    return {x, y};
}

void popupMerovinMenu(QMenu* menu, QWidget* anchor, const QPoint& at)
{
    const QWidget* window = anchor->window();
    const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    menu->ensurePolished();
    menu->popup(merovinMenuTopLeft(bounds, anchor->mapToGlobal(at), menu->sizeHint()));
}

} // namespace merovin
