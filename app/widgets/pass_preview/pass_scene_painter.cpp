/*
 * Draws a laid-out scene with a QPainter. The shadow comes first, then the background and items
 * under the card's rounded clip, then the overlay without that clip. Each item is dispatched on
 * its kind, and image items may lead back into the same dispatch through their fallback. Pictures
 * are not loaded here: the lookup's callbacks supply them while painting, and a missing callback
 * is treated as having no picture.
 */
#include "app/widgets/pass_preview/pass_scene_painter.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/pass_preview_metrics.h"
#include "app/widgets/pass_preview/pass_sample_values.h"
#include "app/widgets/pass_preview/soft_shadow.h"
#include "platform/qr/qr_modules.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace merovin {

namespace {

QColor rgb(const RgbColor& color, double opacity = 1)
{
    // Rounding matters for opacities written as fractions of 255: 138 / 255.0 must come back as
    // alpha 138, which plain truncation could turn into 137.
    return QColor(color.red, color.green, color.blue, int(std::lround(opacity * 255)));
}

const QrModules& barcodeModules()
{
    // Encoded on first use and reused for every later paint, which works because the content is a
    // constant.
    static const QrModules modules = encodeQr(kPreviewBarcodeContent);
    return modules;
}

QPainterPath starPath(const QRectF& rect, double inner = 0.45)
{
    QPainterPath path;
    const QPointF c = rect.center();
    const double outer = std::min(rect.width(), rect.height()) / 2;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outer : outer * inner;
        // Ten points 36 degrees apart, starting straight up and alternating between the outer and
        // the inner radius, give a five-pointed star.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        // The star reaches a full outer radius above its centre but only about 0.81 of it below,
        // so it is moved down by 0.06 of the radius to look centred.
        const QPointF p(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle) + outer * 0.06);
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.closeSubpath();
    return path;
}

void paintText(QPainter& painter, const PassItem& item)
{
    painter.setFont(item.font);
    painter.setPen(item.color);
    const QFontMetricsF metrics(item.font);
    double top = item.rect.top();
    for (const QString& line : item.lines) {
        const double width = metrics.horizontalAdvance(line);
        // The width is measured for each line, so end-aligned lines share their right edge.
        // Nothing is wrapped or cut here; the lines must already fit.
        const double x = item.alignEnd ? item.rect.right() - width : item.rect.left();
        // The glyphs sit in the middle of their line box.
        const double baseline = top + (item.lineHeight - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(x, baseline), line);
        top += item.lineHeight;
    }
}

void paintImage(QPainter& painter, const PassItem& item, const QImage& image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF natural = image.size();
    if (item.fit == PassImageFit::fitStart) {
        // A 200 × 100 image in an 80 × 80 rectangle becomes 80 × 40, placed at the left edge and
        // 20 down.
        const QSizeF fitted = natural.scaled(item.rect.size(), Qt::KeepAspectRatio);
        const QRectF target(item.rect.left(), item.rect.top() + (item.rect.height() - fitted.height()) / 2,
                            fitted.width(), fitted.height());
        painter.drawImage(target, image);
    } else {
        QPainterPath clip;
        if (item.fit == PassImageFit::circle) {
            clip.addEllipse(item.rect);
        } else {
            clip.addRect(item.rect);
        }
        // Intersecting keeps the card's rounded clip in force; replacing it would let a banner
        // paint over the card's corners.
        painter.setClipPath(clip, Qt::IntersectClip);
        // A 200 × 100 image over an 80 × 80 rectangle becomes 160 × 80, and the clip cuts 40 off
        // each side.
        const QSizeF covered = natural.scaled(item.rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(item.rect.center().x() - covered.width() / 2, item.rect.center().y() - covered.height() / 2,
                            covered.width(), covered.height());
        painter.drawImage(target, image);
    }
    painter.restore();
}

// Declared ahead because paintItems and paintItem call each other to draw fallbacks.
void paintItem(QPainter& painter, const PassItem& item, const PassImageLookup& lookup);

void paintItems(QPainter& painter, const std::vector<PassItem>& items, const PassImageLookup& lookup)
{
    for (const PassItem& item : items) {
        paintItem(painter, item, lookup);
    }
}

void paintItem(QPainter& painter, const PassItem& item, const PassImageLookup& lookup)
{
    switch (item.kind) {
    case PassItemKind::marker:
        return;
    case PassItemKind::fill:
        // Pen and brush are not restored after an item, so a case that draws with them has to set
        // them itself.
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.color);
        if (item.radius > 0) {
            painter.drawRoundedRect(item.rect, item.radius, item.radius);
        } else {
            painter.drawRect(item.rect);
        }
        return;
    case PassItemKind::gradient: {
        const QRectF& r = item.rect;
        // The end points are fractions of the rectangle, so (0, 0) to (0, 1) runs from its top to
        // its bottom at any size.
        QLinearGradient gradient(r.left() + item.from.x() * r.width(), r.top() + item.from.y() * r.height(),
                                 r.left() + item.to.x() * r.width(), r.top() + item.to.y() * r.height());
        gradient.setStops(item.stops);
        painter.fillRect(r, gradient);
        return;
    }
    case PassItemKind::image: {
        // Without an image or a callback the state is a default one. Ready draws the image and
        // failed draws the fallback; any other state leaves the place empty.
        const PassImageState state = item.image && lookup.image ? lookup.image(*item.image) : PassImageState{};
        if (state.kind == PassImageState::Kind::ready) {
            paintImage(painter, item, state.image);
        } else if (state.kind == PassImageState::Kind::failed) {
            paintItems(painter, item.fallback, lookup);
        }
        return;
    }
    case PassItemKind::text:
        paintText(painter, item);
        return;
    case PassItemKind::qr:
        paintQrModules(painter, item.rect, barcodeModules(), item.color);
        return;
    case PassItemKind::code128:
        paintCode128Stub(painter, item.rect, item.units, item.color);
        return;
    case PassItemKind::stampSlot:
        paintStampSlot(painter, item.rect, item.slot, lookup);
        return;
    case PassItemKind::pictogram:
        paintPassPictogram(painter, item.pictogram, item.rect, item.color);
        return;
    case PassItemKind::border: {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(item.color, item.width));
        // A stroke is centred on its path, so the path moves in by half the width to keep the
        // border inside the rectangle.
        const double half = item.width / 2;
        painter.drawRoundedRect(item.rect.adjusted(half, half, -half, -half), item.radius, item.radius);
        return;
    }
    }
}

} // namespace

void paintCode128Stub(QPainter& painter, const QRectF& rect, const std::vector<int>& units, const QColor& ink)
{
    const int total = std::accumulate(units.begin(), units.end(), 0);
    // Covers an empty list as well as all-zero widths, and guards the division below.
    if (total == 0) {
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    double x = rect.left();
    // The units are stretched to the full width: 91 units over 182 pixels make each unit 2 wide,
    // so a bar of 3 units is 6 wide.
    const double unit = rect.width() / total;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const double width = units[i] * unit;
        if (i % 2 == 0) {
            painter.drawRect(QRectF(x, rect.top(), width, rect.height()));
        }
        // Gaps at odd positions draw nothing but must still move x on.
        x += width;
    }
    painter.restore();
}

void paintPassPictogram(QPainter& painter, PassPictogram pictogram, const QRectF& rect, const QColor& ink)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(rect.width(), rect.height());
    // The largest centred square keeps the drawing undistorted: a 60 × 40 rectangle gives a 40 ×
    // 40 box starting 10 from the left.
    const QRectF box(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    switch (pictogram) {
    case PassPictogram::star:
        painter.setPen(QPen(ink, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(ink);
        // The round-joined pen softens the points and reaches 0.03 s beyond the path; the inset
        // leaves room for it.
        painter.drawPath(starPath(box.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06)));
        break;
    case PassPictogram::image: {
        painter.setPen(QPen(ink, s * 0.09));
        painter.setBrush(Qt::NoBrush);
        const QRectF frame = box.adjusted(s * 0.12, s * 0.16, -s * 0.12, -s * 0.16);
        painter.drawRoundedRect(frame, s * 0.08, s * 0.08);
        // The outline pen is dropped so that the hills and the sun are filled without a thick
        // edge.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        QPainterPath hills;
        hills.moveTo(frame.left(), frame.bottom());
        hills.lineTo(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.45);
        hills.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.75);
        hills.lineTo(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.6);
        hills.lineTo(frame.right(), frame.bottom());
        hills.closeSubpath();
        painter.drawPath(hills);
        painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.3), s * 0.08,
                            s * 0.08);
        break;
    }
    case PassPictogram::storefront: {
        // An awning over a shop front with a door.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        const QRectF awning(box.left() + s * 0.1, box.top() + s * 0.16, s * 0.8, s * 0.2);
        painter.drawRoundedRect(awning, s * 0.04, s * 0.04);
        QPainterPath front;
        front.addRect(QRectF(box.left() + s * 0.16, awning.bottom() + s * 0.04, s * 0.68, s * 0.46));
        QPainterPath door;
        door.addRect(QRectF(box.left() + s * 0.42, awning.bottom() + s * 0.22, s * 0.16, s * 0.28));
        // The door is cut out of the front, not painted over it, so whatever lies behind shows
        // through. Both end at the same height, which leaves the door open at the bottom.
        painter.drawPath(front.subtracted(door));
        break;
    }
    }
    painter.restore();
}

void paintStampSlot(QPainter& painter, const QRectF& rect, const PassStampSlot& slot, const PassImageLookup& lookup)
{
    // Every proportion comes from the width alone, so the rectangle is expected to be square.
    const double s = rect.width();
    const StampStyle& style = slot.style;
    const QColor filled = rgb(style.accent);
    const QColor glyph = rgb(style.glyph);
    const QColor well = rgb(style.emptyFill, style.emptyFillOpacity);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (slot.filled) {
        // Drawn before the face so that the disc covers the shadow's middle.
        paintRoundedShadow(painter, rect, s / 2, QColor(0, 0, 0, int(std::lround(0.35 * 255))), QPointF(0, 0.025 * s),
                           0.08 * s);
    }
    painter.setPen(Qt::NoPen);
    if (!slot.badge.isEmpty()) {
        if (slot.filled) {
            QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
            gradient.setColorAt(0, filled);
            gradient.setColorAt(1, rgb(badgeShade(style.accent)));
            painter.setBrush(gradient);
        } else {
            painter.setBrush(well);
        }
        painter.drawEllipse(rect);
        painter.setFont(merovinFont(kPassPreviewMetrics.stampBadgeGlyph, s));
        painter.setPen(slot.filled ? glyph : rgb(style.emptyInk, 138 / 255.0));
        painter.drawText(rect, Qt::AlignCenter, slot.badge);
    } else if (slot.image) {
        // The source, style and filled state all go into the request, since each may change the
        // art.
        const std::optional<QImage> art =
            lookup.stampArt ? lookup.stampArt(*slot.image, style, slot.filled) : std::nullopt;
        if (art && !art->isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect, *art);
        } else {
            // While no art is available the slot shows a plain disc, not the star, which is only
            // for slots without an image.
            painter.setBrush(slot.filled ? filled : well);
            painter.drawEllipse(rect);
        }
    } else {
        painter.setBrush(slot.filled ? filled : well);
        painter.drawEllipse(rect);
        const double star = 0.6 * s;
        paintPassPictogram(painter, PassPictogram::star,
                           QRectF(rect.center().x() - star / 2, rect.center().y() - star / 2, star, star),
                           slot.filled ? glyph : rgb(style.emptyInk, 87 / 255.0));
    }
    // Without this the outline ellipse would be filled with the last brush and hide the badge, art
    // or star.
    painter.setBrush(Qt::NoBrush);
    if (!slot.filled) {
        // The outline follows the slot's size within limits: 40 gives 0.88, raised to 1; 60 gives
        // 1.32; 100 gives 2.2, cut to 2.
        const double width = std::clamp(0.022 * s, 1.0, 2.0);
        painter.setPen(QPen(rgb(style.emptyInk, 128 / 255.0), width));
        painter.drawEllipse(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    } else if (style.ring) {
        // A filled slot has an outline only when its style carries a ring. This width has no
        // limits: a slot of 60 gets 2.1.
        const double width = 0.035 * s;
        painter.setPen(QPen(rgb(style.ring->color, style.ring->opacity), width));
        painter.drawEllipse(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
    painter.restore();
}

void paintPassScene(QPainter& painter, const PassScene& scene, const PassImageLookup& lookup)
{
    // The card starts at the painter's origin, so a caller places it by translating the painter
    // first.
    const QRectF card(QPointF(0, 0), scene.size);
    QPainterPath clip;
    clip.addRoundedRect(card, scene.radius, scene.radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (scene.shadow) {
        const PassPreviewMetrics& m = kPassPreviewMetrics;
        // Must come before the clip, which would cut away the part outside the card, and before
        // the background, which covers the part beneath it.
        paintRoundedShadow(painter, card, scene.radius, QColor(0, 0, 0, int(std::lround(m.shadowOpacity * 255))),
                           QPointF(0, m.shadowOffset), m.shadowBlur);
    }
    // This inner save lets the clip be dropped before the overlay while the render hints set above
    // stay on.
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillRect(card, scene.background);
    paintItems(painter, scene.items, lookup);
    painter.restore();
    paintItems(painter, scene.overlay, lookup);
    painter.restore();
}

} // namespace merovin
