/*
 * Paints the player's latest picture: frameChanged asks for a repaint, and paintEvent() then
 * fetches frame(), so several frames arriving between two paints cost one drawing.
 */
#include "platform/media/video_surface.h"

#include "platform/media/video_player.h"

#include <QPainter>

namespace merovin {

VideoSurface::VideoSurface(VideoPlayer* player, QWidget* parent) : QWidget(parent), player_(player)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    if (player != nullptr) {
        connect(player, &VideoPlayer::frameChanged, this, qOverload<>(&QWidget::update));
    }
}

void VideoSurface::paintEvent(QPaintEvent*)
{
    if (!player_) {
        return;
    }
    const QImage picture = player_->frame();
    if (picture.isNull()) {
        return;
    }
    // A 1920x1080 picture in an 800x600 widget becomes 800x450, drawn at (0, 75).
    const QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

} // namespace merovin
