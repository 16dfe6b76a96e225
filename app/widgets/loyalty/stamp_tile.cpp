/*
 * Draws one stamp slot purely from stored state: setLook and setImage keep their values and
 * request a repaint, and paintEvent works everything out from them. The disc and its ring come
 * first, then a single face on top, chosen in a fixed order of picture, check, number and symbol.
 * The slot does not change its own look; the owner has to set a new one.
 */
#include "app/widgets/loyalty/stamp_tile.h"

#include "app/design/widgets/merovin_icon.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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
    // Only schedules a paint, so a look and an image set in a row normally cost one repaint.
    update();
}

void StampTile::setImage(const QImage& image, int size, bool cover)
{
    image_ = image;
    imageSize_ = size;
    cover_ = cover;
    update();
}

void StampTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal ring = kMetrics.tileRing;
    // The pen straddles the outline, so the disc is pulled in by half the ring on each side: with
    // a ring of 2, a 52 pixel tile gets a disc of 50 and the stroke ends exactly at the widget's
    // edge.
    const QRectF disc = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    if (look_.filled) {
        // desktopRing_ also picks the gradient's direction: left to right when set, else corner to
        // corner.
        QLinearGradient gradient(disc.topLeft(), desktopRing_ ? disc.topRight() : disc.bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(kMetrics.gradientStart));
        gradient.setColorAt(1, QColor::fromRgba(kMetrics.gradientEnd));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(QColor::fromRgba(kMetrics.darkFill));
    }
    QColor ringColor = QColor::fromRgba(desktopRing_ ? kMetrics.desktopRing : kMetrics.darkFill);
    // A changed slot wins over the next one, so a slot that is both gets the ring at full
    // strength.
    if (look_.changed) {
        ringColor = QColor::fromRgba(kMetrics.gradientStart);
    } else if (look_.next) {
        ringColor = QColor::fromRgba(kMetrics.gradientStart);
        ringColor.setAlphaF(kMetrics.nextRingOpacity);
    }
    painter.setPen(QPen(ringColor, ring));
    painter.drawEllipse(disc);

    // Applies to the face alone, as disc and ring are already painted. A filled slot gets 1.0, one
    // the pending choice empties 0.35, any other empty one 0.45.
    painter.setOpacity(look_.filled ? 1.0 : look_.changed ? kMetrics.removedFaceOpacity : kMetrics.emptyFaceOpacity);
    const int iconSize = look_.filled ? kMetrics.checkIcon : kMetrics.faceIcon;
    const QRectF face(QPointF(rect().center()) - QPointF(iconSize / 2.0, iconSize / 2.0), QSizeF(iconSize, iconSize));
    // A fitted picture replaces check, number and symbol alike; filled and empty slots then differ
    // by disc, ring and opacity.
    if (!image_.isNull() && !cover_) {
        const QRectF inside = QRectF(rect()).adjusted(inset_, inset_, -inset_, -inset_);
        // With 34 pixels inside the inset, a 200 x 100 picture becomes 34 x 17 and is centred.
        const QSizeF fitted = QSizeF(image_.size()).scaled(inside.size(), Qt::KeepAspectRatio);
        const QRectF target(inside.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawImage(target, image_);
    } else if (look_.filled && !image_.isNull()) {
        // An image that gets here is a cover one. Empty slots skip it and fall through to their
        // number or symbol.
        const QRectF picture(QPointF(rect().center()) - QPointF(imageSize_ / 2.0, imageSize_ / 2.0),
                             QSizeF(imageSize_, imageSize_));
        QPainterPath round;
        round.addEllipse(picture);
        painter.setClipPath(round);
        // Scales until the shorter side fills the square, then draws the middle: for a size of 40,
        // a 200 x 100 picture becomes 80 x 40 and the offset is 20 across and 0 down. The clip
        // path rounds off the corners.
        const QImage cover =
            image_.scaled(picture.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QPointF offset((cover.width() - picture.width()) / 2, (cover.height() - picture.height()) / 2);
        painter.drawImage(picture.topLeft(), cover, QRectF(offset, picture.size()));
    } else if (look_.filled) {
        paintMerovinIcon(painter, face, MerovinIcon::rounded(QStringLiteral("check")), Qt::white);
    } else if (look_.number > 0) {
        // Undoes the dimming set above, so the number stays at full strength on an empty slot.
        painter.setOpacity(1.0);
        painter.setPen(QColor::fromRgba(kMetrics.tierText));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(look_.number));
    } else {
        const QString name = look_.last ? QStringLiteral("card_giftcard") : QStringLiteral("loyalty");
        paintMerovinIcon(painter, face, MerovinIcon::rounded(name), QColor::fromRgba(kMetrics.faceGrey));
    }
}

} // namespace merovin
