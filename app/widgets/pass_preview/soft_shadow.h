#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

class QPainter;

namespace merovin {

// Paints the shape's shadow: filled in `color`, moved by `offset`, blurred by a blur radius of `blur` (the
// Gaussian of sigma 0.577·blur + 0.5, approximated by three box passes) in an offscreen image.
void paintSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, const QPointF& offset,
                     double blur);

// The same for a rounded rectangle (an ellipse when the radius is half its side), its blurred image kept for reuse.
void paintRoundedShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                        const QPointF& offset, double blur);

// How far beyond its shape a shadow of blur radius `blur` reaches (before its offset).
double softShadowReach(double blur);

// The alpha channel of a premultiplied ARGB image blurred in place by three box passes of about `sigma`.
void blurAlpha(QImage& image, double sigma);

} // namespace merovin
