/*
 * Plays one sideways slide between two pictures and then deletes itself. The constructor starts
 * the animation at once; each value it gives goes into progress_ and asks for a repaint, and
 * paintEvent derives both positions from that single number.
 */
#include "app/screens/cameras/camera_page_turn.h"

#include <QPainter>
#include <QVariantAnimation>

namespace merovin {

namespace {

// Where `picture` fits the widget, scaled and centred, offset sideways by `dx`.
QRectF fitted(QSizeF picture, QSizeF area, qreal dx)
{
    const QSizeF size = picture.scaled(area, Qt::KeepAspectRatio);
    return {QPointF((area.width() - size.width()) / 2 + dx, (area.height() - size.height()) / 2), size};
}

} // namespace

CameraPageTurn::CameraPageTurn(QPixmap leaving, QImage coming, bool towardsStart, int durationMs, QWidget* parent)
    : QWidget(parent), leaving_(std::move(leaving)), coming_(std::move(coming)), towardsStart_(towardsStart),
      animation_(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("camera-page-turn"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        update();
    });
    // Whoever keeps a pointer to this widget needs a guarded one, as it is gone soon after the
    // slide ends.
    connect(animation_, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animation_->start();
}

void CameraPageTurn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::black);
    const qreal width = this->width();
    // The two offsets always lie one width apart: at width 400 and progress 0.25 towards the
    // start, the old picture is at -100 and the new one at 300.
    const qreal away = (towardsStart_ ? -1 : 1) * progress_ * width;
    const qreal in = (towardsStart_ ? 1 : -1) * (1 - progress_) * width;
    if (!leaving_.isNull()) {
        // The fit uses the logical size, while the source rectangle counts the pixmap's own
        // pixels; the two differ on high-density screens.
        painter.drawPixmap(fitted(leaving_.deviceIndependentSize(), size(), away), leaving_, QRectF(leaving_.rect()));
    }
    if (!coming_.isNull()) {
        painter.drawImage(fitted(coming_.size(), size(), in), coming_);
    }
}

} // namespace merovin
