#include "platform/image/image_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace merovin {

std::optional<QImage> decodeImageToFit(const QByteArray& bytes, const QSize& bound)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    if (natural.isValid() && (natural.width() > bound.width() || natural.height() > bound.height())) {
        reader.setScaledSize(natural.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage frame = reader.read();
    if (frame.isNull()) {
        return std::nullopt;
    }
    if (frame.width() > bound.width() || frame.height() > bound.height()) {
        frame = frame.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return frame;
}

QByteArray straightRgbaCanvas(const QImage& frame, int side, double scale)
{
    QImage canvas(side, side, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!frame.isNull()) {
        const double factor = std::min(double(side) / frame.width(), double(side) / frame.height()) * scale;
        const QSizeF drawn(frame.width() * factor, frame.height() * factor);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), frame);
    }
    const QImage straight = canvas.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes(static_cast<qsizetype>(side) * side * 4, Qt::Uninitialized);
    for (int row = 0; row < side; ++row) {
        std::copy_n(reinterpret_cast<const char*>(straight.constScanLine(row)), side * 4,
                    bytes.data() + row * side * 4);
    }
    return bytes;
}

} // namespace merovin
