#include "platform/qr/qr_modules.h"

#include <QPainter>
#include <qrencode.h>

namespace merovin {

bool QrModules::inFinder(int column, int row) const
{
    const bool left = column < 7;
    const bool top = row < 7;
    const bool right = column >= width - 7;
    const bool bottom = row >= width - 7;
    return (left && top) || (right && top) || (left && bottom);
}

QrModules encodeQr(const QByteArray& bytes)
{
    QrModules modules;
    QRcode* code = QRcode_encodeData(static_cast<int>(bytes.size()),
                                     reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M);
    if (code == nullptr) {
        return modules;
    }
    modules.width = code->width;
    modules.dark.resize(static_cast<qsizetype>(code->width) * code->width);
    for (qsizetype i = 0; i < modules.dark.size(); ++i) {
        modules.dark[i] = static_cast<char>(code->data[i] & 1);
    }
    QRcode_free(code);
    return modules;
}

void paintQrModules(QPainter& painter, const QRectF& area, const QrModules& modules, const QColor& ink)
{
    if (modules.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const qreal cell = area.width() / modules.width;
    // Neighbouring modules share their edges so no seam shows between them.
    for (int row = 0; row < modules.width; ++row) {
        const qreal top = area.top() + row * cell;
        const qreal bottom = area.top() + (row + 1) * cell;
        for (int column = 0; column < modules.width; ++column) {
            if (modules.isDark(column, row)) {
                const qreal left = area.left() + column * cell;
                const qreal right = area.left() + (column + 1) * cell;
                painter.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
            }
        }
    }
    painter.restore();
}

} // namespace merovin
