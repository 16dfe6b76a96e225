/*
 * Paints the round badge of a reward tier at a fixed square size. Text and reached state are set
 * at construction and have no setters, so a tier that becomes reached needs a new badge.
 */
#include "app/widgets/loyalty/stamp_tier_badge.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"

#include <QLinearGradient>
#include <QPainter>

namespace merovin {

StampTierBadge::StampTierBadge(const QString& text, bool reached, int size, QWidget* parent)
    : QWidget(parent), text_(text), reached_(reached)
{
    setFixedSize(size, size);
}

void StampTierBadge::paintEvent(QPaintEvent*)
{
    const LoyaltyDialogMetrics& m = kLoyaltyDialogMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(rect());
    if (reached_) {
        // Runs corner to corner of the square, so the disc shows only about 15% to 85% of the run
        // and neither end colour in full.
        QLinearGradient gradient(disc.topLeft(), disc.bottomRight());
        gradient.setColorAt(0, QColor::fromRgba(m.gradientStart));
        gradient.setColorAt(1, QColor::fromRgba(m.gradientEnd));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(QColor::fromRgba(m.darkFill));
    }
    // An outline would straddle the disc's edge and be cut off at the widget's border. Text is
    // drawn with the pen, so it is set again below.
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(disc);
    painter.setPen(Qt::white);
    painter.setFont(merovinFont(kLoyaltyStampBadgeFont));
    // The metrics are read after setFont, so the text is shortened by the width it really takes in
    // the badge font.
    painter.drawText(disc, Qt::AlignCenter, painter.fontMetrics().elidedText(text_, Qt::ElideRight, width()));
}

} // namespace merovin
