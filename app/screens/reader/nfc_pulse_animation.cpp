/*
 * Paints two pulsing rings around a disc with an icon. Showing the widget creates an endless
 * animation whose values go through setPhase() into phase_, and each one schedules a repaint.
 * Hiding it deletes the animation, so a hidden widget costs no timer ticks.
 */
#include "app/screens/reader/nfc_pulse_animation.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/screens/reader/reader_screen_metrics.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace merovin {

namespace {

// Expects t from 0 to 1: the ring grows by half its diameter while its alpha falls from 1 to 0.
// The pen is centred on the outline, so half the border is taken off: diameter 100 and border 4
// give radius 48 at the start and 73 at the end.
void paintRing(QPainter& painter, const QPointF& centre, qreal diameter, qreal border, qreal t)
{
    QColor colour = palette::color(palette::kAccent);
    colour.setAlphaF(static_cast<float>(1 - t));
    painter.setPen(QPen(colour, border));
    painter.setBrush(Qt::NoBrush);
    const qreal radius = diameter * (1 + 0.5 * t) / 2 - border / 2;
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

NfcPulseAnimation::NfcPulseAnimation(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nfc-pulse-animation"));
    setFixedSize(kReaderScreenMetrics.sheetVisual, kReaderScreenMetrics.sheetVisual);
}

bool NfcPulseAnimation::running() const
{
    return animation_ != nullptr;
}

void NfcPulseAnimation::setPhase(qreal t)
{
    phase_ = t;
    update();
}

void NfcPulseAnimation::showEvent(QShowEvent*)
{
    if (animation_ != nullptr) {
        return;
    }
    animation_ = new QVariantAnimation(this);
    // Doubles on purpose, as integer bounds would interpolate in whole steps.
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kReaderScreenMetrics.pulsePeriodMs);
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPhase(value.toReal()); });
    animation_->start();
}

void NfcPulseAnimation::hideEvent(QHideEvent*)
{
    delete animation_;
    animation_ = nullptr;
}

void NfcPulseAnimation::paintEvent(QPaintEvent*)
{
    const ReaderScreenMetrics& m = kReaderScreenMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    paintRing(painter, centre, m.pulseOuter, m.pulseOuterBorder, phase_);
    // Half a period ahead and wrapped: phase 0.75 gives 0.25, so one ring is strong while the
    // other fades.
    paintRing(painter, centre, m.pulseInner, m.pulseInnerBorder, std::fmod(phase_ + 0.5, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::color(palette::kAccent));
    painter.drawEllipse(centre, m.pulseCore / 2.0, m.pulseCore / 2.0);
    const QRectF icon(centre.x() - m.pulseIcon / 2.0, centre.y() - m.pulseIcon / 2.0, m.pulseIcon, m.pulseIcon);
    paintMerovinIcon(painter, icon, MerovinIcon::filled(QStringLiteral("nfc")), Qt::white);
}

} // namespace merovin
