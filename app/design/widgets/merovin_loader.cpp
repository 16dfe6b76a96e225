#include "app/design/widgets/merovin_loader.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

#include "app/design/theme/merovin_layout_metrics.h"
#include "app/design/theme/merovin_palette.h"

namespace merovin {

using namespace palette;

MerovinLoader::MerovinLoader(int size, QWidget* parent) : QWidget(parent), animation_(new QVariantAnimation(this))
{
    setObjectName("merovin-loader");
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kBusyMetrics.loaderCycleMs);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setPhase(v.toDouble()); });
}

void MerovinLoader::setPhase(qreal t)
{
    phase_ = t;
    update();
}

void MerovinLoader::showEvent(QShowEvent*)
{
    animation_->start();
}

void MerovinLoader::hideEvent(QHideEvent*)
{
    animation_->stop();
}

void MerovinLoader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintFrame(p, rect(), phase_);
}

void MerovinLoader::paintFrame(QPainter& p, const QRectF& square, qreal t)
{
    // Three rounded squares of the brand gradient orbit the centre, each pulsing in turn.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(square.width(), square.height());
    const QPointF centre = square.center();
    const MerovinBusyMetrics& m = kBusyMetrics;
    const qreal orbit = side * m.loaderOrbit;
    const qreal base = side * m.loaderDot;
    for (int i = 0; i < 3; ++i) {
        const qreal angle = (t + i / 3.0) * 2 * M_PI;
        const qreal pulse = m.loaderPulseBase + m.loaderPulse * std::sin((t * 2 - i / 3.0) * 2 * M_PI);
        const qreal s = base * pulse;
        const QPointF c(centre.x() + orbit * std::cos(angle), centre.y() + orbit * std::sin(angle));
        const QRectF box(c.x() - s / 2, c.y() - s / 2, s, s);
        QLinearGradient g(box.topLeft(), box.bottomRight());
        g.setColorAt(0, color(kAccent));
        g.setColorAt(1, i == 1 ? color(kWarmRed) : color(kFilled));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(box, s * m.loaderDotRadius, s * m.loaderDotRadius);
    }
    p.restore();
}

} // namespace merovin
