#include "app/widgets/qr_matrix.h"

#include <qrencode.h>

namespace merovin {

bool QrMatrix::inFinder(int x, int y) const
{
    const bool left = x < 7;
    const bool top = y < 7;
    const bool right = x >= size - 7;
    const bool bottom = y >= size - 7;
    return (left && top) || (right && top) || (left && bottom);
}

QrMatrix qrMatrixOf(const QString& text)
{
    QrMatrix matrix;
    const QByteArray utf8 = text.toUtf8();
    if (QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M)) {
        matrix.size = code->width;
        matrix.modules = QByteArray(reinterpret_cast<const char*>(code->data), code->width * code->width);
        QRcode_free(code);
    }
    return matrix;
}

} // namespace merovin
