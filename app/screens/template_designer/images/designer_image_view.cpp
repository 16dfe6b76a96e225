/*
 * Keeps one decoded image and paints it, or an icon while there is none. setSource tries the
 * source's own bytes first, then the shared cache, and only then starts load(), which fetches,
 * decodes, fills the cache and repaints.
 */
#include "app/screens/template_designer/images/designer_image_view.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/widgets/pass_preview/pass_image_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace merovin {

DesignerImageView::DesignerImageView(std::optional<PassImageSource> source, Fetch fetch, bool fill, QWidget* parent)
    : QWidget(parent), fetch_(std::move(fetch)), fill_(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSource(std::move(source));
}

void DesignerImageView::setSource(std::optional<PassImageSource> source)
{
    // Comes first, so a fetch for the former source cannot put its image over the new one.
    loads_.cancel();
    image_ = QImage();
    update();
    if (!source) {
        return;
    }
    if (source->isBytes()) {
        image_ = QImage::fromData(source->bytes);
        return;
    }
    const QString key = source->key();
    if (const std::optional<QImage> cached = PassImageCache::shared().images().get(key)) {
        image_ = *cached;
        return;
    }
    // Without a fetch function the placeholder simply stays.
    if (fetch_) {
        loads_.restart().start([this, given = *source] { return load(given); });
    }
}

QCoro::Task<> DesignerImageView::load(PassImageSource source)
{
    QImage image;
    try {
        QCoro::Task<QByteArray> fetching = fetch_(source.url);
        const QByteArray bytes = co_await std::move(fetching);
        image = QImage::fromData(bytes);
    } catch (const std::exception&) {
    }
    // Covers both a thrown fetch and bytes that do not decode. Nothing is cached then, so a later
    // setSource with the same address tries again.
    if (image.isNull()) {
        co_return;
    }
    PassImageCache::shared().images().put(source.key(), image);
    image_ = image;
    update();
}

void DesignerImageView::paintImage(QPainter& painter, const QRectF& rect, const QImage& image, bool fill)
{
    if (image.isNull() || rect.isEmpty()) {
        return;
    }
    // A 200 by 100 image in a 100 by 100 rectangle stays 200 by 100 when filling, and the clip
    // cuts 50 from each side; when fitted it becomes 100 by 50.
    const QSizeF size =
        image.size().scaled(rect.size().toSize(), fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

void DesignerImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (image_.isNull()) {
        const int icon = kDesignerMetrics.tileIcon;
        const QRectF box((width() - icon) / 2.0, (height() - icon) / 2.0, icon, icon);
        paintMerovinIcon(painter, box, MerovinIcon::rounded(QStringLiteral("image")), palette::color(palette::kMuted));
        return;
    }
    paintImage(painter, rect(), image_, fill_);
}

} // namespace merovin
