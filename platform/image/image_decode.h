#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

namespace merovin {

// The first frame of encoded image bytes, decoded at a size that fits `bound` keeping its proportions and
// never enlarged; none when the bytes are not an image Qt can read (HEIC, for one).
std::optional<QImage> decodeImageToFit(const QByteArray& bytes, const QSize& bound);

// The frame drawn onto a transparent `side` × `side` canvas, scaled by min(side/w, side/h)·scale and
// centred, read back as straight RGBA bytes in rows from the top-left (side·side·4 of them).
QByteArray straightRgbaCanvas(const QImage& frame, int side, double scale = 1.0);

} // namespace merovin
