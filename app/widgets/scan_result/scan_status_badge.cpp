/*
 * Paints the round verdict badge, a tinted disc with a ring and an icon, and animates its size
 * when pulsed. setPulsing() starts the animation, whose steps store the scale and request a
 * repaint. The paint code draws live at other scales and reuses a kept pixmap at rest.
 */
#include "app/widgets/scan_result/scan_status_badge.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/widgets/scan_result/kept_pixmaps.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace merovin {

ScanStatusBadge::ScanStatusBadge(bool valid, QWidget* parent)
    : QWidget(parent), valid_(valid), color_(palette::color(valid ? palette::kSuccess : palette::kError)),
      animation_(new QVariantAnimation(this))
{
    // Sized for the largest pulse, rounded up, so growing neither clips the ring nor moves the
    // layout around it.
    const int side = static_cast<int>(std::ceil(kDiameter * kPulseScale));
    setFixedSize(side, side);
    setObjectName(valid ? QStringLiteral("scan-result-badge-valid") : QStringLiteral("scan-result-badge-invalid"));
    animation_->setDuration(180);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        scale_ = value.toReal();
        update();
    });
}

void ScanStatusBadge::setPulsing(bool pulsing)
{
    const qreal target = pulsing ? kPulseScale : 1.0;
    // start() does nothing on a running animation, so it is stopped first. Beginning at the
    // current scale lets a reversal midway continue without a jump.
    animation_->stop();
    animation_->setStartValue(scale_);
    animation_->setEndValue(target);
    animation_->start();
}

void ScanStatusBadge::paintEvent(QPaintEvent*)
{
    const auto draw = [this](QPainter& painter, qreal scale) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const qreal radius = kDiameter * scale / 2.0;
        QColor fill = color_;
        fill.setAlphaF(0.15F);
        painter.setBrush(fill);
        painter.setPen(QPen(color_, 3 * scale));
        // A pen straddles its path, so the radius shrinks by half the pen width: at scale 1 the 3
        // pixel ring moves in by 1.5 and its outer edge meets the diameter exactly.
        painter.drawEllipse(centre, radius - 1.5 * scale, radius - 1.5 * scale);
        const qreal icon = 40 * scale;
        paintMerovinIcon(painter, QRectF(centre.x() - icon / 2, centre.y() - icon / 2, icon, icon),
                         MerovinIcon::rounded(valid_ ? QStringLiteral("check_circle") : QStringLiteral("cancel")),
                         color_);
    };
    QPainter painter(this);
    if (scale_ != 1.0) {
        draw(painter, scale_);
        return;
    }
    // At rest it looks the same in every dialog: drawn once.
    const QString key = QStringLiteral("scan-badge %1 %2").arg(valid_).arg(color_.rgba());
    painter.drawPixmap(0, 0, keptPixmap(key, size(), devicePixelRatioF(), [&](QPainter& kept) { draw(kept, 1.0); }));
}

} // namespace merovin
