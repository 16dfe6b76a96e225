#include "tools/camera_gateway/clipgen/test_picture.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

namespace merovin::camera_gateway {

QImage testCard(const QString& name, const QString& caption, qint64 phaseMs, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const int hue = static_cast<int>(qHash(name) % 360);
    picture.fill(QColor::fromHsv(hue, 120, 90));
    QPainter painter(&picture);
    // A bar that sweeps once a second, so consecutive frames differ.
    const int x = static_cast<int>((phaseMs % 1000) * size.width() / 1000);
    painter.fillRect(QRect(x, 0, size.width() / 20, size.height()), QColor(255, 255, 255, 60));
    QFont font = painter.font();
    font.setPixelSize(std::max(10, size.height() / 10));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -size.height() / 4), Qt::AlignCenter, name);
    font.setPixelSize(std::max(8, size.height() / 14));
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, size.height() / 4, 0, 0), Qt::AlignCenter, caption);
    return picture;
}

QByteArray jpegOf(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 80);
    return bytes;
}

} // namespace merovin::camera_gateway
