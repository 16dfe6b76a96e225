/*
 * Converts between picker positions and colours; the thumb functions are the inverse of the
 * pointer functions inside the bounds.
 */
#include "app/widgets/wizard_visuals/hsv_rules.h"

#include <algorithm>

namespace merovin {

QString hsvToHex(const QColor& color)
{
    // The channels are read from an RGB copy because the picker passes colours in HSV form.
    const QColor rgb = color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'));
}

double hueAtPointer(double x, double width)
{
    if (width <= 0) {
        return 0;
    }
    // x = 50 on a width of 200 gives 90; beyond the right end it stays 360.
    return std::clamp(x / width, 0.0, 1.0) * 360;
}

QColor saturationValueAtPointer(const QColor& color, const QPointF& at, const QSizeF& size)
{
    const double saturation = size.width() > 0 ? std::clamp(at.x() / size.width(), 0.0, 1.0) : 0;
    // y grows downwards, so the top edge is full value.
    const double value = size.height() > 0 ? std::clamp(1 - at.y() / size.height(), 0.0, 1.0) : 0;
    // A colour already in HSV form passes unchanged, so its hue survives a drag to white or black.
    const QColor hsv = color.toHsv();
    return QColor::fromHsvF(hsv.hsvHueF(), float(saturation), float(value), hsv.alphaF());
}

double hueThumbX(double hue, double width)
{
    return hue / 360 * width;
}

QPointF saturationValueThumb(const QColor& color, const QSizeF& size)
{
    const QColor hsv = color.toHsv();
    return {hsv.hsvSaturationF() * size.width(), (1 - hsv.valueF()) * size.height()};
}

} // namespace merovin
