#include "app/widgets/pass_preview/soft_shadow.h"

#include "app/utils/lru_cache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace merovin {

namespace {

// One box pass of radius `r` over `count` values `step` apart.
void boxPass(uchar* data, int count, int step, int r, std::vector<int>& scratch)
{
    if (r <= 0 || count <= 1) {
        return;
    }
    scratch.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        scratch[i] = data[i * step];
    }
    int sum = 0;
    const int window = 2 * r + 1;
    for (int i = -r; i <= r; ++i) {
        sum += scratch[std::clamp(i, 0, count - 1)];
    }
    for (int i = 0; i < count; ++i) {
        data[i * step] = uchar(sum / window);
        sum += scratch[std::clamp(i + r + 1, 0, count - 1)] - scratch[std::clamp(i - r, 0, count - 1)];
    }
}

} // namespace

void blurAlpha(QImage& image, double sigma)
{
    if (sigma <= 0 || image.isNull()) {
        return;
    }
    // Three box passes of this radius come close to the Gaussian.
    const int r = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3 + 1) / 2)));
    std::vector<int> scratch;
    const int w = image.width();
    const int h = image.height();
    uchar* bits = image.bits();
    const int stride = int(image.bytesPerLine());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            boxPass(bits + y * stride + 3, w, 4, r, scratch);
        }
        for (int x = 0; x < w; ++x) {
            boxPass(bits + x * 4 + 3, h, stride, r, scratch);
        }
    }
}

namespace {

// The Gaussian's sigma that a shadow of blur radius `blur` is blurred by.
double shadowSigma(double blur)
{
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

} // namespace

double softShadowReach(double blur)
{
    return std::ceil(shadowSigma(blur) * 3) + 1;
}

namespace {

struct ShadowImage {
    QImage image;
    QRectF bounds; // in the shape's own coordinates
};

ShadowImage shadowImage(const QPainterPath& shape, const QColor& color, double blur, qreal scale)
{
    const double sigma = shadowSigma(blur);
    const double margin = softShadowReach(blur);
    const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QSize pixels(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
    if (pixels.isEmpty()) {
        return {};
    }
    // The shape in opaque white, its alpha blurred, then the colour laid through that alpha.
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter inner(&mask);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.scale(scale, scale);
        inner.translate(-bounds.topLeft());
        inner.fillPath(shape, Qt::white);
    }
    blurAlpha(mask, sigma * scale);
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(color);
    {
        QPainter inner(&tinted);
        inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        inner.drawImage(0, 0, mask);
    }
    return {tinted, bounds};
}

qreal deviceScale(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

void paintRoundedShadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                        const QPointF& offset, double blur)
{
    static LruCache<ShadowImage> cache(64);
    const qreal scale = deviceScale(painter);
    const QString key = QStringLiteral("%1x%2r%3c%4b%5s%6")
                            .arg(rect.width(), 0, 'g', 6)
                            .arg(rect.height(), 0, 'g', 6)
                            .arg(radius, 0, 'g', 6)
                            .arg(color.rgba())
                            .arg(blur, 0, 'g', 6)
                            .arg(scale, 0, 'g', 4);
    std::optional<ShadowImage> shadow = cache.get(key);
    if (!shadow) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), rect.size()), radius, radius);
        shadow = shadowImage(shape, color, blur, scale);
        cache.put(key, *shadow);
    }
    if (!shadow->image.isNull()) {
        painter.drawImage(QRectF(shadow->bounds.topLeft() + rect.topLeft() + offset, shadow->bounds.size()),
                          shadow->image);
    }
}

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, const QColor& color, const QPointF& offset,
                     double blur)
{
    const ShadowImage shadow = shadowImage(shape, color, blur, deviceScale(painter));
    if (!shadow.image.isNull()) {
        painter.drawImage(QRectF(shadow.bounds.topLeft() + offset, shadow.bounds.size()), shadow.image);
    }
}

} // namespace merovin
