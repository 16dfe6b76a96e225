/*
 * Paints a rounded track and a gradient fill whose width follows shown_, while target_ holds the
 * share last asked for. setShare() animates shown_ towards the new target, and each tick stores
 * the value and repaints.
 */
#include "app/screens/mobile/template_wizard/widgets/wizard_progress_bar.h"

#include "app/design/theme/merovin_palette.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace merovin {

WizardProgressBar::WizardProgressBar(qreal share, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kWizardMetrics.barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    target_ = shown_ = std::clamp(share, 0.0, 1.0);
    animation_.setDuration(kWizardMetrics.barAnimationMs);
    animation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shown_ = value.toReal();
        update();
    });
}

void WizardProgressBar::setShare(qreal share)
{
    share = std::clamp(share, 0.0, 1.0);
    // qFuzzyCompare does not work well against 0, so both sides are shifted by 1. Asking again for
    // the same target leaves a running animation alone.
    if (qFuzzyCompare(share + 1, target_ + 1)) {
        return;
    }
    target_ = share;
    animation_.stop();
    // Starting from the shown value keeps the bar from jumping when a new share arrives in
    // mid-slide.
    animation_.setStartValue(shown_);
    animation_.setEndValue(share);
    animation_.start();
}

void WizardProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(track, palette::color(wizard_colors::kTrack));
    const qreal filled = width() * shown_;
    if (filled <= 0) {
        return;
    }
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 0, filled, height()), radius, radius);
    // The gradient spans the filled part, not the track, so the end colour sits at the tip for any
    // share.
    QLinearGradient fill(0, 0, filled, 0);
    fill.setColorAt(0, palette::color(wizard_colors::kGradientStart));
    fill.setColorAt(1, palette::color(wizard_colors::kGradientEnd));
    painter.fillPath(bar, fill);
}

} // namespace merovin
