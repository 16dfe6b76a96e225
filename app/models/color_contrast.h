#pragma once

#include <QColor>
#include <QString>

namespace merovin {

// (299 R + 587 G + 114 B) / 1000 over channels 0..255.
double colorBrightness(const QColor& color);
// Black on a colour of brightness 128 or more, else white.
QColor readableOn(const QColor& color);
// WCAG relative luminance and contrast ratio.
double relativeLuminance(const QColor& color);
double contrastRatio(const QColor& a, const QColor& b);
// "#" and six upper-case hexadecimal digits.
QString upperHex(const QColor& color);

} // namespace merovin
