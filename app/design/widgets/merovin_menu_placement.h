#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

namespace merovin {

// The top-left corner of a popup of `size` that wants its top-left at `wanted`, moved as little as needed to lie
// inside `bounds` (its start edge wins when it is wider than they are).
QPoint merovinMenuTopLeft(const QRect& bounds, const QPoint& wanted, const QSize& size);

// Opens `menu` with its top-left at `at` in `anchor`, kept inside the anchor's window.
void popupMerovinMenu(QMenu* menu, QWidget* anchor, const QPoint& at);

} // namespace merovin
