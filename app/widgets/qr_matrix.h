#pragma once

#include <QByteArray>
#include <QString>

namespace merovin {

// The modules of a QR code (UTF-8 bytes, error correction level M), without quiet zone.
struct QrMatrix {
    int size = 0;
    QByteArray modules; // size * size, row by row; bit 0 set for a dark module

    bool dark(int x, int y) const { return (modules[y * size + x] & 1) != 0; }
    // True inside one of the three 7 x 7 finder patterns.
    bool inFinder(int x, int y) const;
};

// An empty matrix when the text does not fit a QR code.
QrMatrix qrMatrixOf(const QString& text);

} // namespace merovin
