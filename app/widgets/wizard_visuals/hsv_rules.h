#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace merovin {

// "#" and the six lower-case hexadecimal digits of the colour's red, green and blue; alpha is dropped.
QString hsvToHex(const QColor& color);

// The hue (0..360) a pointer at `x` on a bar `width` wide picks, clamped to the bar's ends.
double hueAtPointer(double x, double width);
// The colour with the saturation and value a pointer at `at` on a field of `size` picks (clamped to its edges);
// hue and alpha are kept.
QColor saturationValueAtPointer(const QColor& color, const QPointF& at, const QSizeF& size);

// Where the thumbs' centres sit for a hue and for a colour.
double hueThumbX(double hue, double width);
QPointF saturationValueThumb(const QColor& color, const QSizeF& size);

} // namespace merovin
