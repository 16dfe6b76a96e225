#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace merovin::camera_gateway {

// The stand-in's pictures: a test card with the stream's name and the clock burnt in.
QImage testCard(const QString& name, qint64 atMs, QSize size);
QByteArray jpegOf(const QImage& picture);
// A raw video stream (YUV4MPEG2, 4:2:0) of pictures of `size` at `fps`: its header, and one frame.
QByteArray y4mHeader(QSize size, int fps);
QByteArray y4mFrame(const QImage& picture);

} // namespace merovin::camera_gateway
