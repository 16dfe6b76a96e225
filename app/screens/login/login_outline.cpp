/*
 * Strokes a rounded outline whose paint stays inside its rectangle.
 */
#include "app/screens/login/login_outline.h"

#include <QPainter>

namespace merovin {

void paintLoginOutline(QPainter& painter, const QRect& rect, const QColor& colour, int width, int radius)
{
    if (width <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = width / 2.0;
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    // Qt centres the pen on the path: width 2 and radius 8 give an inset of 1 and a path radius of
    // 7.
    painter.drawRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), radius - half, radius - half);
    painter.restore();
}

} // namespace merovin
