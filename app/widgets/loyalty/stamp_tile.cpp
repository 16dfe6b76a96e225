#include "app/widgets/loyalty/stamp_tile.h"

#include "app/design/widgets/merovin_icon.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QPainter>

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

} // namespace

StampTile::StampTile(int size, int inset, bool desktopRing, QWidget* parent)
    : MerovinTapTarget(parent), size_(size), inset_(inset), desktopRing_(desktopRing)
{
    setFixedSize(size_, size_);
    setRadius(size_ / 2.0);
    setHoverFill(Qt::transparent);
    setFocusRing(kMetrics.focusRadius, kMetrics.focusGap);
}

QSize StampTile::sizeHint() const
{
    return {size_, size_};
}

void StampTile::setLook(const StampTileLook& look)
{
    look_ = look;
    update();
}

void StampTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal ring = kMetrics.tileRing;
    const QRectF disc = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    if (look_.filled) {
        QLinearGradient gradient(disc.topLeft(), desktopRing_ ? disc.topRight() : disc.bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(kMetrics.gradientStart));
        gradient.setColorAt(1, QColor::fromRgba(kMetrics.gradientEnd));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(QColor::fromRgba(kMetrics.darkFill));
    }
    QColor ringColor = QColor::fromRgba(desktopRing_ ? kMetrics.desktopRing : kMetrics.darkFill);
    if (look_.changed) {
        ringColor = QColor::fromRgba(kMetrics.gradientStart);
    } else if (look_.next) {
        ringColor = QColor::fromRgba(kMetrics.gradientStart);
        ringColor.setAlphaF(kMetrics.nextRingOpacity);
    }
    painter.setPen(QPen(ringColor, ring));
    painter.drawEllipse(disc);

    painter.setOpacity(look_.filled ? 1.0 : look_.changed ? kMetrics.removedFaceOpacity : kMetrics.emptyFaceOpacity);
    const int iconSize = look_.filled ? kMetrics.checkIcon : kMetrics.faceIcon;
    const QRectF face(QPointF(rect().center()) - QPointF(iconSize / 2.0, iconSize / 2.0), QSizeF(iconSize, iconSize));
    if (look_.filled) {
        paintMerovinIcon(painter, face, MerovinIcon::rounded(QStringLiteral("check")), Qt::white);
    } else {
        const QString name = look_.last ? QStringLiteral("card_giftcard") : QStringLiteral("loyalty");
        paintMerovinIcon(painter, face, MerovinIcon::rounded(name), QColor::fromRgba(kMetrics.faceGrey));
    }
}

} // namespace merovin
