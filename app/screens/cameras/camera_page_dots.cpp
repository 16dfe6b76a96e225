/*
 * Draws a row of equal dots, one per camera, with the current one brighter. The widget is fixed at
 * the size the row needs, and setCurrent only repaints on a change.
 */
#include "app/screens/cameras/camera_page_dots.h"

#include "app/design/theme/camera_metrics.h"

#include <QPainter>

namespace merovin {

CameraPageDots::CameraPageDots(int count, QWidget* parent) : QWidget(parent), count_(count)
{
    setObjectName(QStringLiteral("camera-live-dots"));
    setFixedSize(sizeHint());
}

QSize CameraPageDots::sizeHint() const
{
    const CameraMetrics& m = kCameraMetrics;
    // The max keeps the gaps from going negative when there are no cameras.
    return {count_ * m.dotSize + std::max(0, count_ - 1) * m.dotSpacing, m.dotSize};
}

void CameraPageDots::setCurrent(int index)
{
    if (index != current_) {
        current_ = index;
        update();
    }
}

void CameraPageDots::paintEvent(QPaintEvent*)
{
    const CameraMetrics& m = kCameraMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count_; ++i) {
        painter.setBrush(QColor(255, 255, 255, i == current_ ? 255 : 102));
        // Right to left mirrors the row: with 3 dots of 6 and gaps of 4 the width is 26, so dot 0
        // sits at x 20 and dot 2 at 0.
        const int x = layoutDirection() == Qt::RightToLeft ? width() - (i + 1) * m.dotSize - i * m.dotSpacing
                                                           : i * (m.dotSize + m.dotSpacing);
        painter.drawEllipse(QRect(x, 0, m.dotSize, m.dotSize));
    }
}

} // namespace merovin
