#include "tools/camera_gateway/test_picture.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <algorithm>

namespace merovin::camera_gateway {

QImage testCard(const QString& name, qint64 atMs, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const int hue = static_cast<int>(qHash(name) % 360);
    picture.fill(QColor::fromHsv(hue, 120, 90));
    QPainter painter(&picture);
    // A bar that sweeps once a second, so consecutive frames differ.
    const int x = static_cast<int>((atMs % 1000) * size.width() / 1000);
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
    painter.drawText(picture.rect().adjusted(0, size.height() / 4, 0, 0), Qt::AlignCenter,
                     QDateTime::fromMSecsSinceEpoch(atMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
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

QByteArray y4mHeader(QSize size, int fps)
{
    return QStringLiteral("YUV4MPEG2 W%1 H%2 F%3:1 Ip A1:1 C420jpeg\n")
        .arg(size.width())
        .arg(size.height())
        .arg(fps)
        .toLatin1();
}

QByteArray y4mFrame(const QImage& source)
{
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width() & ~1;
    const int h = picture.height() & ~1;
    QByteArray frame("FRAME\n");
    const qsizetype header = frame.size();
    frame.resize(header + w * h * 3 / 2);
    auto* y = reinterpret_cast<uchar*>(frame.data() + header);
    uchar* u = y + w * h;
    uchar* v = u + (w / 2) * (h / 2);
    for (int row = 0; row < h; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
        for (int col = 0; col < w; ++col) {
            const int r = qRed(line[col]);
            const int g = qGreen(line[col]);
            const int b = qBlue(line[col]);
            y[row * w + col] = static_cast<uchar>(std::clamp((77 * r + 150 * g + 29 * b) >> 8, 0, 255));
            if ((row % 2) == 0 && (col % 2) == 0) {
                const int index = (row / 2) * (w / 2) + col / 2;
                u[index] = static_cast<uchar>(std::clamp(((-43 * r - 85 * g + 128 * b) >> 8) + 128, 0, 255));
                v[index] = static_cast<uchar>(std::clamp(((128 * r - 107 * g - 21 * b) >> 8) + 128, 0, 255));
            }
        }
    }
    return frame;
}

} // namespace merovin::camera_gateway
