#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace merovin::camera_gateway {

// A test card: the stream's name over `caption` (its clock), with a bar sweeping once a second at `phaseMs`.
QImage testCard(const QString& name, const QString& caption, qint64 phaseMs, QSize size);
QByteArray jpegOf(const QImage& picture);

} // namespace merovin::camera_gateway
