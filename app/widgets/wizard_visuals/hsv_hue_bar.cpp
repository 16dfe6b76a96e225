/*
 * Draws a hue strip and turns pointer positions into hues. Press and drag share one path: the
 * position becomes a hue, the widget stores it and repaints, then the callback hears of it. The
 * thumb painter is a free function because the saturation and value field draws the same thumb.
 */
#include "app/widgets/wizard_visuals/hsv_hue_bar.h"

#include "app/design/theme/wizard_visuals_metrics.h"
#include "app/widgets/pass_preview/soft_shadow.h"
#include "app/widgets/wizard_visuals/hsv_rules.h"

#include <QMouseEvent>
#include <QPainter>

namespace merovin {

void paintPickerThumb(QPainter& painter, const QPointF& centre)
{
    const WizardVisualsMetrics& m = kWizardVisualsMetrics;
    const QRectF ring(centre.x() - m.thumb / 2, centre.y() - m.thumb / 2, m.thumb, m.thumb);
    QPainterPath outline;
    outline.addEllipse(ring);
    QPainterPathStroker stroker;
    stroker.setWidth(m.thumbBorder);
    // The shadow is cast by the ring's stroke, not by a full disc, so the colour inside the thumb
    // is not covered by a dark blot. It goes first to lie under the white ring.
    paintSoftShadow(painter, stroker.createStroke(outline), QColor(0, 0, 0, 102), QPointF(), m.thumbShadowBlur);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, m.thumbBorder));
    // A pen is centred on its path, so insetting by half the border keeps the ring's outer edge at
    // the thumb's diameter.
    painter.drawEllipse(ring.adjusted(m.thumbBorder / 2, m.thumbBorder / 2, -m.thumbBorder / 2, -m.thumbBorder / 2));
    painter.restore();
}

HsvHueBar::HsvHueBar(double hue, std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent), hue_(hue), onChange_(std::move(onChange))
{
    setObjectName(QStringLiteral("hsv-hue-bar"));
    setFixedHeight(int(kWizardVisualsMetrics.hueBarHeight));
}

void HsvHueBar::setHue(double hue)
{
    // Does not call `onChange_`, so the owner can set the hue from inside that callback without a
    // loop.
    hue_ = hue;
    update();
}

QSize HsvHueBar::sizeHint() const
{
    return {int(kWizardVisualsMetrics.hueBarHeight * 10), int(kWizardVisualsMetrics.hueBarHeight)};
}

void HsvHueBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient rainbow(0, 0, width(), 0);
    for (int i = 0; i <= 6; ++i) {
        // Seven stops, 60° apart; the last returns to hue 0 so that the strip ends in the red it
        // began with.
        rainbow.setColorAt(i / 6.0, QColor::fromHsvF(i == 6 ? 0 : i / 6.0, 1, 1));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    const double radius = height() / 2.0;
    painter.drawRoundedRect(rect(), radius, radius);
    const WizardVisualsMetrics& m = kWizardVisualsMetrics;
    paintPickerThumb(painter, QPointF(hueThumbX(hue_, width()), m.thumbTop + m.thumb / 2));
}

void HsvHueBar::mousePressEvent(QMouseEvent* event)
{
    hue_ = hueAtPointer(event->position().x(), width());
    update();
    if (onChange_) {
        onChange_(hue_);
    }
}

void HsvHueBar::mouseMoveEvent(QMouseEvent* event)
{
    // A move event carries no button of its own, so the held buttons are tested.
    if (event->buttons() & Qt::LeftButton) {
        mousePressEvent(event);
    }
}

} // namespace merovin
