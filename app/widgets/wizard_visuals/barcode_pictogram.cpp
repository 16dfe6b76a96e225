/*
 * Paints a rounded white card and, inside its padding, one of two miniature codes chosen by the
 * type string.
 */
#include "app/widgets/wizard_visuals/barcode_pictogram.h"

#include "app/design/theme/wizard_visuals_metrics.h"
#include "app/widgets/wizard_visuals/mini_barcodes.h"

#include <QPainter>
#include <cmath>

namespace merovin {

BarcodePictogram::BarcodePictogram(QString barcodeType, double height, QWidget* parent)
    : QWidget(parent), barcodeType_(std::move(barcodeType))
{
    setObjectName(QStringLiteral("barcode-pictogram"));
    // Only the height is fixed, rounded to whole pixels; the width is left to the layout.
    setFixedHeight(int(std::lround(height)));
}

void BarcodePictogram::paintEvent(QPaintEvent*)
{
    const WizardVisualsMetrics& m = kWizardVisualsMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), m.pictogramRadius, m.pictogramRadius);
    // Taken from the height for all four sides, so a wider card keeps the same margin.
    const double pad = height() * m.pictogramPadding;
    const QRectF inside = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
    if (showsQr()) {
        // The QR code needs a square: an inner area of 100 × 40 gives side 40, starting 30 in from
        // its left.
        const double side = std::min(inside.width(), inside.height());
        paintMiniQr(painter, QRectF(inside.center().x() - side / 2, inside.center().y() - side / 2, side, side));
    } else {
        paintMiniCode128(painter, inside);
    }
}

} // namespace merovin
