#pragma once

#include <QSize>
#include <QString>

namespace merovin::camera_gateway {

// What one clip holds: a test card named `name` with its running clock, `seconds` long at `fps`.
struct ClipShape {
    QString name;
    QSize size;
    int fps = 10;
    int seconds = 8;
};

// Writes `shape` as a fragmented MP4 (H.264 with a key frame and a fragment every second, and a 440 Hz AAC
// tone) to `path`; an empty answer means success, else what failed.
QString writeClip(const QString& path, const ClipShape& shape);

} // namespace merovin::camera_gateway
