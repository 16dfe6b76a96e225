#include "app/screens/login/welcome_card_layers.h"

#include "app/design/theme/welcome_pass_metrics.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

const WelcomePassMetrics& m = kWelcomePassMetrics;

// Offsets per device pixel a face is drawn for: a quarter of a logical pixel.
int steps(qreal ratio)
{
    return std::max(1, int(std::lround(4 / ratio)));
}

// A card's transform from its own frame to device pixels, its centre moved to the nearest step.
struct Placement {
    QTransform device;
    QPointF centre;
};

Placement placement(const QTransform& world, qreal ratio, const QRectF& box, const WelcomeCard& card,
                    const WelcomeClocks& clocks)
{
    QTransform transform = world;
    applyWelcomeCardPose(transform, box, welcomeCardPose(card, clocks));
    const QTransform device = transform * QTransform::fromScale(ratio, ratio);
    const QPointF exact = device.map(QPointF(m.cardWidth / 2, m.cardHeight / 2));
    const double n = steps(ratio);
    const QPointF centre(std::round(exact.x() * n) / n, std::round(exact.y() * n) / n);
    return {device * QTransform::fromTranslate(centre.x() - exact.x(), centre.y() - exact.y()), centre};
}

// The logical pixels that `area` (in the card's frame) covers, with a pixel to spare.
QRect covered(const Placement& place, qreal ratio, const QRectF& area)
{
    const QRectF device = place.device.mapRect(area).adjusted(-2, -2, 2, 2);
    return QRectF(device.topLeft() / ratio, device.size() / ratio).toAlignedRect();
}

} // namespace

void WelcomeCardLayers::clear()
{
    faces_.clear();
}

void WelcomeCardLayers::paint(QPainter& painter, const QRectF& box, const WelcomeClocks& clocks,
                              const WelcomePassTexts& texts, const QImage& logo)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform world = painter.worldTransform();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const WelcomeCard& card : welcomeCards()) {
        const Placement place = placement(world, ratio, box, card, clocks);
        const QPointF whole(std::floor(place.centre.x()), std::floor(place.centre.y()));
        const QTransform fromCentre = place.device * QTransform::fromTranslate(-place.centre.x(), -place.centre.y());
        const Base base{fromCentre.m11(), fromCentre.m12(), fromCentre.m21(), fromCentre.m22(), ratio};
        if (base != bases_[card.index]) {
            std::erase_if(faces_, [&card](const auto& face) { return std::get<0>(face.first) == card.index; });
            bases_[card.index] = base;
        }
        const double n = steps(ratio);
        const QPointF part = place.centre - whole;
        const Key key{card.index, int(std::lround(part.x() * n)), int(std::lround(part.y() * n))};
        auto found = faces_.find(key);
        if (found == faces_.end()) {
            const QRectF bounds = fromCentre.mapRect(welcomeCardArea());
            const QPoint corner(int(std::floor(bounds.left())) - 1, int(std::floor(bounds.top())) - 1);
            const QSize size(int(std::ceil(bounds.right())) + 2 - corner.x(),
                             int(std::ceil(bounds.bottom())) + 2 - corner.y());
            Face face{QImage(size, QImage::Format_ARGB32_Premultiplied), corner};
            face.image.setDevicePixelRatio(ratio);
            face.image.fill(Qt::transparent);
            QPainter inner(&face.image);
            inner.setRenderHint(QPainter::Antialiasing);
            inner.setRenderHint(QPainter::SmoothPixmapTransform);
            inner.setTransform(fromCentre * QTransform::fromTranslate(part.x() - corner.x(), part.y() - corner.y()) *
                               QTransform::fromScale(1 / ratio, 1 / ratio));
            paintWelcomeCardFace(inner, card, texts, logo, clocks, WelcomeFaceParts::withoutStamps);
            inner.end();
            found = faces_.emplace(key, std::move(face)).first;
        }
        painter.resetTransform();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage((whole + QPointF(found->second.offset)) / ratio, found->second.image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (card.code == WelcomeCode::stamp) {
            painter.setTransform(place.device * QTransform::fromScale(1 / ratio, 1 / ratio));
            paintWelcomeStamps(painter, card, clocks);
        }
    }
    painter.restore();
}

QRegion WelcomeCardLayers::changed(const QTransform& world, qreal ratio, const QRectF& box, const WelcomeClocks& from,
                                   const WelcomeClocks& to)
{
    QRegion region;
    for (const WelcomeCard& card : welcomeCards()) {
        const Placement before = placement(world, ratio, box, card, from);
        const Placement after = placement(world, ratio, box, card, to);
        if (before.centre != after.centre) {
            region += covered(before, ratio, welcomeCardArea());
            region += covered(after, ratio, welcomeCardArea());
        }
        if (card.code == WelcomeCode::stamp && (from.stamps != to.stamps || from.pulse != to.pulse)) {
            region += covered(before, ratio, welcomeStampsArea());
            region += covered(after, ratio, welcomeStampsArea());
        }
    }
    return region;
}

} // namespace merovin
