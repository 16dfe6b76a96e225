/*
 * Measures how light colours are, picks black or white text by simple brightness, and separately
 * computes contrast from linearised channels.
 */
#include "app/models/color_contrast.h"

#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

double linearChannel(int channel)
{
    const double c = channel / 255.0;
    // Dark channels use the straight segment: 10 / 255 is below the limit, 11 / 255 above it.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double colorBrightness(const QColor& color)
{
    return (299.0 * color.red() + 587.0 * color.green() + 114.0 * color.blue()) / 1000.0;
}

QColor readableOn(const QColor& color)
{
    // Pure red has brightness 76.245, so it gets white.
    return colorBrightness(color) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

double relativeLuminance(const QColor& color)
{
    return 0.2126 * linearChannel(color.red()) + 0.7152 * linearChannel(color.green()) +
           0.0722 * linearChannel(color.blue());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking the larger luminance on top makes argument order irrelevant; black and white give
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString upperHex(const QColor& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

} // namespace merovin
