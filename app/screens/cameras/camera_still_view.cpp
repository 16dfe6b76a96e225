/*
 * Paints one image as large as fits without distortion, centred, and lets mouse events through to
 * what lies beneath.
 */
#include "app/screens/cameras/camera_still_view.h"

#include <QPainter>

namespace merovin {

CameraStillView::CameraStillView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("camera-still"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CameraStillView::setImage(const QImage& image)
{
    // Copies of an image share its key, so setting the same still again costs no repaint; a
    // separately decoded one counts as new even with equal pixels.
    if (image.cacheKey() != image_.cacheKey()) {
        image_ = image;
        update();
    }
}

void CameraStillView::paintEvent(QPaintEvent*)
{
    if (image_.isNull()) {
        return;
    }
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image_);
}

} // namespace merovin
