/*
 * Shows a picture from the first source that can supply it: given bytes, the shared cache, or a
 * fetch. All three end in showImage, which applies the silhouette and asks for a repaint. When
 * none delivers a readable image, image_ stays null and paintEvent falls back to the background or
 * a placeholder icon.
 */
#include "app/screens/mobile/template_wizard/widgets/wizard_image_box.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/widgets/pass_preview/pass_image_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace merovin {

WizardImageBox::WizardImageBox(std::optional<PassImageSource> source, WizardImageFetch fetch, WizardImageBoxStyle style,
                               QWidget* parent)
    : QWidget(parent), style_(style)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!source) {
        return;
    }
    if (source->isBytes()) {
        showImage(QImage::fromData(source->bytes));
        return;
    }
    if (source->url.isEmpty()) {
        return;
    }
    const QString key = source->key();
    if (const std::optional<QImage> cached = PassImageCache::shared().images().get(key)) {
        showImage(*cached);
        return;
    }
    if (!fetch) {
        return;
    }
    scope_.start(
        [fetch, url = source->url]() -> QCoro::Task<QByteArray> {
            try {
                QByteArray bytes = co_await fetch(url);
                co_return bytes;
            } catch (const std::exception&) {
                // A failed fetch becomes empty bytes, which decode to a null image, so the box
                // keeps its placeholder and nothing enters the cache.
                co_return QByteArray();
            }
        },
        [this, key](const QByteArray& bytes) {
            const QImage decoded = QImage::fromData(bytes);
            if (!decoded.isNull()) {
                // The picture is stored before any recolouring, so boxes with different styles can
                // share one entry.
                PassImageCache::shared().images().put(key, decoded);
            }
            showImage(decoded);
        });
}

QImage WizardImageBox::silhouetteOf(const QImage& image, const QColor& color)
{
    // In this format the colour is not multiplied by the alpha, so the new colour can be written
    // as it is: red on a pixel of alpha 128 becomes (255, 0, 0, 128). The alpha of the given
    // colour is ignored.
    QImage shaped = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shaped.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shaped.scanLine(y));
        for (int x = 0; x < shaped.width(); ++x) {
            line[x] = qRgba(color.red(), color.green(), color.blue(), qAlpha(line[x]));
        }
    }
    return shaped;
}

void WizardImageBox::showImage(const QImage& decoded)
{
    if (decoded.isNull()) {
        return;
    }
    image_ = style_.silhouette ? silhouetteOf(decoded, *style_.silhouette) : decoded;
    update();
}

void WizardImageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), style_.radius, style_.radius);
    painter.setClipPath(clip);
    if (style_.background) {
        painter.fillRect(rect(), *style_.background);
    }
    if (image_.isNull()) {
        // A box with a background shows that plain colour alone while it has no image.
        if (!style_.background) {
            const qreal icon = std::min(width(), height()) / 3.0;
            paintMerovinIcon(painter, QRectF((width() - icon) / 2, (height() - icon) / 2, icon, icon),
                             MerovinIcon::outlined(QStringLiteral("image")), palette::color(palette::kMuted));
        }
        return;
    }
    const QRectF area = QRectF(rect()).adjusted(style_.margin, style_.margin, -style_.margin, -style_.margin);
    // In an area of 100 by 50, a square image is drawn 50 by 50 when fitted and 100 by 100 when
    // filling. The overflow is cut by the clip at the edge of the box, not at the margin.
    const QSizeF size =
        QSizeF(image_.size()).scaled(area.size(), style_.fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, image_);
}

} // namespace merovin
