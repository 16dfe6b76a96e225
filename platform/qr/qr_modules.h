#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>

class QPainter;

namespace merovin {

// The modules of a QR code: `width` × `width` cells in rows from the top-left, true for dark.
struct QrModules {
    int width = 0;
    QByteArray dark; // one byte per module, 1 dark and 0 light

    bool isDark(int column, int row) const { return dark.at(row * width + column) != 0; }
    bool isEmpty() const { return width == 0; }
    // True inside one of the three 7 × 7 finder patterns (top left, top right, bottom left).
    bool inFinder(int column, int row) const;
};

// The QR code of the bytes at the smallest version that holds them; empty when they do not fit.
QrModules encodeQr(const QByteArray& bytes);

// Draws the dark modules as squares filling `area` exactly, no quiet zone, in `ink`.
void paintQrModules(QPainter& painter, const QRectF& area, const QrModules& modules, const QColor& ink);

} // namespace merovin
