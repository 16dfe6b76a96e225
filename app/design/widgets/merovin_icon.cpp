/*
 * Renders SVG icons as single-colour pixmaps and paints them centred in a rectangle. Painting
 * works out the size and device pixel ratio, fetches the pixmap from a shared cache or renders it,
 * and mirrors directional icons in right-to-left layouts. The icon widget adds a fixed size and
 * repaints itself when its icon or colour changes.
 */
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_icons_ahead.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <memory>

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

QPixmap merovinIconPixmap(const MerovinIcon& icon, int size, const QColor& color, qreal dpr)
{
    static QHash<QString, QPixmap> cache;
    // Everything that affects the pixels must be part of the key, or a pixmap of the wrong colour
    // or scale would be returned. rgba() includes the alpha.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(icon.resourcePath()).arg(size).arg(color.rgba()).arg(dpr);
    if (auto it = cache.constFind(key); it != cache.constEnd()) {
        return *it;
    }
    ensureMerovinResources();
    // Rendered in device pixels: size 24 at a ratio of 1.5 gives 36. The minimum of 1 avoids a
    // null image that could not be painted on.
    const int px = qMax(1, qRound(size * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        const std::shared_ptr<QSvgRenderer> renderer = merovinSvgRenderer(icon.resourcePath());
        // The enclosing block ends this painter before the image is converted to a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer->render(&p, QRectF(0, 0, px, px));
        // SourceIn keeps the alpha of the drawn shape and replaces its colour, so the SVG's own
        // colours do not matter and smoothed edges stay smooth.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // With the ratio set, the 36 px pixmap is drawn at 24 logical pixels again.
    pixmap.setDevicePixelRatio(dpr);
    // Limits memory by dropping the whole cache. Callers keep their pixmaps, since they receive
    // them by value.
    if (cache.size() > 512) {
        cache.clear();
    }
    cache.insert(key, pixmap);
    return pixmap;
}

namespace {

// Icons that point along the reading direction; they are mirrored right to left.
bool isDirectional(const MerovinIcon& icon)
{
    static const QStringList prefixes{
        QStringLiteral("chevron_"),  QStringLiteral("arrow_back"),          QStringLiteral("arrow_forward"),
        QStringLiteral("navigate_"), QStringLiteral("keyboard_arrow_left"), QStringLiteral("keyboard_arrow_right")};
    for (const QString& prefix : prefixes) {
        // Matching by prefix takes in variants too, such as "arrow_back_ios" through "arrow_back".
        if (icon.name.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

} // namespace

void paintMerovinIcon(QPainter& painter, const QRectF& rect, const MerovinIcon& icon, const QColor& color)
{
    if (icon.isNull()) {
        return;
    }
    // The icon is a square on the shorter side of the rectangle, centred along the longer one.
    const int size = qRound(qMin(rect.width(), rect.height()));
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = merovinIconPixmap(icon, size, color, dpr);
    const QPointF topLeft(rect.center().x() - size / 2.0, rect.center().y() - size / 2.0);
    if (painter.layoutDirection() == Qt::RightToLeft && isDirectional(icon)) {
        painter.save();
        // Together the two transforms map x to 2 * centre - x. With the centre at 50, an icon
        // spanning 38 to 62 is flipped within that same span.
        painter.translate(2 * rect.center().x(), 0);
        painter.scale(-1, 1);
        painter.drawPixmap(topLeft, pixmap);
        painter.restore();
        return;
    }
    painter.drawPixmap(topLeft, pixmap);
}

MerovinIconView::MerovinIconView(const MerovinIcon& icon, int size, const QColor& color, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color)
{
    setFixedSize(size, size);
    // Clicks on the icon go to the widget beneath, so an icon inside a button does not block its
    // taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MerovinIconView::setIcon(const MerovinIcon& icon)
{
    icon_ = icon;
    update();
}

void MerovinIconView::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void MerovinIconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // paintMerovinIcon() reads the direction from the painter, so the widget's own is handed over
    // here to decide the mirroring.
    p.setLayoutDirection(layoutDirection());
    paintMerovinIcon(p, rect(), icon_, color_);
}

} // namespace merovin
