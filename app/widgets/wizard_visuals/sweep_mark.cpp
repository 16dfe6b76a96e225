/*
 * Paints a mark in layers from back to front: a gradient ring, a backdrop disc that hollows it
 * out, an optional glow, a coloured disc and a white icon. The caller supplies turn and scale, so
 * the same code serves a moving and a still mark. Turning affects only the ring, scaling only what
 * lies on the backdrop.
 */
#include "app/widgets/wizard_visuals/sweep_mark.h"

#include "app/design/theme/merovin_palette.h"
#include "app/widgets/pass_preview/soft_shadow.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace merovin {

namespace {

QPainterPath sparkle(const QPointF& c, double r)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    // Each side uses the centre as its control point, which pulls it inwards and leaves four sharp
    // tips.
    path.quadTo(c, QPointF(c.x() + r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + r));
    path.quadTo(c, QPointF(c.x() - r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - r));
    return path;
}

void paintIcon(QPainter& painter, const QPointF& c, double size, bool sparkles)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    if (sparkles) {
        painter.drawPath(sparkle(c + QPointF(-size * 0.08, size * 0.08), size * 0.36));
        painter.drawPath(sparkle(c + QPointF(size * 0.3, -size * 0.3), size * 0.16));
        painter.drawPath(sparkle(c + QPointF(size * 0.3, size * 0.34), size * 0.1));
        return;
    }
    painter.save();
    painter.translate(c);
    // The two rounded bars are laid out upright around the origin and tilted together, as handle
    // and head of the brush.
    painter.rotate(45);
    painter.drawRoundedRect(QRectF(-size * 0.09, -size * 0.5, size * 0.18, size * 0.55), size * 0.09, size * 0.09);
    painter.drawRoundedRect(QRectF(-size * 0.16, size * 0.1, size * 0.32, size * 0.36), size * 0.12, size * 0.12);
    painter.restore();
}

QRectF around(const QPointF& c, double side)
{
    return {c.x() - side / 2, c.y() - side / 2, side, side};
}

} // namespace

double aiMarkPulse(double value)
{
    // Stays within 0.94..1 and runs two waves per cycle: 0 gives 0.97, 0.125 gives 1 and 0.375
    // gives 0.94.
    return 0.94 + 0.06 * (0.5 + 0.5 * std::sin(4 * M_PI * value));
}

void paintSweepMark(QPainter& painter, const QPointF& centre, const SweepMarkSpec& spec, const QColor& backdrop,
                    double turn, double discScale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt's conical gradient turns counter-clockwise from 3 o'clock; the start angle carries the turn.
    QConicalGradient sweep(centre, -turn * 360);
    sweep.setColorAt(0, palette::withOpacity(palette::kAccent, 0));
    // Positions are written as 1 - p because the gradient runs against the clock while the sweep
    // is meant clockwise. Both ends are transparent, so no seam shows where they meet. A turn of
    // 0.25 moves the start from 3 to 6 o'clock.
    sweep.setColorAt(1 - 0.35, palette::color(palette::kAccent));
    sweep.setColorAt(1 - 0.65, QColor(0xB2, 0x2A, 0x1F));
    sweep.setColorAt(1, palette::withOpacity(palette::kAccent, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sweep);
    painter.drawEllipse(around(centre, spec.ring));
    painter.setBrush(backdrop);
    // Must follow the ring, whose middle it covers, and precede the scaling, or the ring's visible
    // width would pulse.
    painter.drawEllipse(around(centre, spec.backdrop));
    // Moves the origin to the centre and back, so the scaling grows the disc in place.
    painter.translate(centre);
    painter.scale(discScale, discScale);
    painter.translate(-centre);
    const QRectF disc = around(centre, spec.disc);
    if (spec.glow) {
        QPainterPath glow;
        glow.addEllipse(disc.adjusted(-2, -2, 2, 2));
        // Drawn before the disc, which hides all but the soft rim.
        paintSoftShadow(painter, glow, QColor(0xB2, 0x2A, 0x1F, 89), QPointF(), 28);
    }
    QLinearGradient fill(disc.topLeft(), disc.topRight());
    fill.setColorAt(0, palette::color(palette::kAccent));
    fill.setColorAt(1, palette::color(palette::kWarmRed));
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    paintIcon(painter, centre, spec.icon, spec.sparkles);
    painter.restore();
}

} // namespace merovin
