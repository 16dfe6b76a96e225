/*
 * Draws a turning arc from a looping 0 to 1 animation that runs while the widget is shown and
 * requests a repaint at each new value.
 */
#include "app/design/widgets/merovin_spinner.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "app/design/theme/merovin_layout_metrics.h"

namespace merovin {

MerovinSpinner::MerovinSpinner(int size, const QColor& color, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), color_(color), stroke_(strokeWidth), animation_(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kBusyMetrics.spinnerTurnMs);
    // A loop count of -1 repeats until stop() is called, which hideEvent does.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void MerovinSpinner::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void MerovinSpinner::showEvent(QShowEvent*)
{
    animation_->start();
}

void MerovinSpinner::hideEvent(QHideEvent*)
{
    animation_->stop();
}

void MerovinSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = animation_->currentValue().toDouble();
    // The arc grows and shrinks while the whole turns.
    const MerovinBusyMetrics& m = kBusyMetrics;
    // The cosine makes the sweep longest at t = 0, shortest at t = 0.5 and longest again at t = 1,
    // so its length does not jump when the loop restarts.
    const qreal sweep = m.spinnerMinSweep + m.spinnerSweepRange * (0.5 + 0.5 * std::cos(t * 2 * M_PI));
    const qreal start = -t * m.spinnerRotation;
    QPen pen(color_, stroke_);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const qreal inset = stroke_ / 2;
    // drawArc counts in sixteenths of a degree, and negative angles run clockwise. The half-stroke
    // inset keeps the pen inside the widget: a stroke of 2 insets by 1.
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), int(start * 16), int(-sweep * 16));
}

} // namespace merovin
