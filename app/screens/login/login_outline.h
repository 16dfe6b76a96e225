#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace merovin {

// Strokes a rounded outline `width` pixels wide just inside `rect`, its outer corners of `radius`, antialiased.
void paintLoginOutline(QPainter& painter, const QRect& rect, const QColor& colour, int width, int radius);

} // namespace merovin
