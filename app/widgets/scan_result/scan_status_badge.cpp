#include "app/widgets/scan_result/scan_status_badge.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace merovin {

ScanStatusBadge::ScanStatusBadge(bool valid, QWidget* parent)
    : QWidget(parent), valid_(valid), color_(palette::color(valid ? palette::kSuccess : palette::kError)),
      animation_(new QVariantAnimation(this))
{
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
    animation_->stop();
    animation_->setStartValue(scale_);
    animation_->setEndValue(target);
    animation_->start();
}

void ScanStatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = kDiameter * scale_ / 2.0;
    QColor fill = color_;
    fill.setAlphaF(0.15F);
    painter.setBrush(fill);
    painter.setPen(QPen(color_, 3 * scale_));
    painter.drawEllipse(centre, radius - 1.5 * scale_, radius - 1.5 * scale_);
    const qreal icon = 40 * scale_;
    paintMerovinIcon(painter, QRectF(centre.x() - icon / 2, centre.y() - icon / 2, icon, icon),
                     MerovinIcon::rounded(valid_ ? QStringLiteral("check_circle") : QStringLiteral("cancel")), color_);
}

} // namespace merovin
