#pragma once

#include <QRectF>
#include <array>

class QPainter;

namespace merovin {

inline constexpr int kMiniQrCells = 17;

// The fixed picture of a QR code: 17 × 17 cells, true for dark, the three finder patterns included.
using MiniQrGrid = std::array<std::array<bool, kMiniQrCells>, kMiniQrCells>; // [row][column]
const MiniQrGrid& miniQrGrid();
// Whether the cell lies in one of the three 8 × 8 corners kept for the finders.
bool inMiniQrFinderZone(int row, int column);

// The miniature QR code across `area`'s width, and the miniature Code 128 in `area`, both in the dark ink.
void paintMiniQr(QPainter& painter, const QRectF& area);
void paintMiniCode128(QPainter& painter, const QRectF& area);

} // namespace merovin
