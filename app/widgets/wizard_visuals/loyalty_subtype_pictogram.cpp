/*
 * Draws a gradient card and lays one of three sample contents over it, according to the subtype.
 * The figures and filled dots are fixed examples, not a customer's data. Each case measures its
 * content first and then centres it, and the two cases with dots share `stampDot`. That helper
 * leaves its pen and brush on the painter, so whatever is drawn after it must set its own.
 */
#include "app/widgets/wizard_visuals/loyalty_subtype_pictogram.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/wizard_visuals_metrics.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/widgets/pass_preview/pass_scene_painter.h"

#include <QFontMetricsF>
#include <QPainter>

namespace merovin {

namespace {

void stampDot(QPainter& painter, const QPointF& centre, bool filled)
{
    const WizardVisualsMetrics& m = kWizardVisualsMetrics;
    const QRectF dot(centre.x() - m.stampDot / 2, centre.y() - m.stampDot / 2, m.stampDot, m.stampDot);
    painter.setPen(QPen(QColor(255, 255, 255, 217), m.stampDotBorder));
    painter.setBrush(filled ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    // Inset by half the border, so the outlined dot measures `stampDot` across and the spacing in
    // the callers holds.
    painter.drawEllipse(
        dot.adjusted(m.stampDotBorder / 2, m.stampDotBorder / 2, -m.stampDotBorder / 2, -m.stampDotBorder / 2));
    // The star is drawn last, in red, as it would not show against the white fill otherwise.
    if (filled) {
        const double star = m.stampDotStar;
        paintPassPictogram(painter, PassPictogram::star,
                           QRectF(centre.x() - star / 2, centre.y() - star / 2, star, star),
                           palette::color(palette::kWarmRed));
    }
}

} // namespace

LoyaltySubtypePictogram::LoyaltySubtypePictogram(LoyaltySubtype subtype, QWidget* parent)
    : QWidget(parent), subtype_(subtype)
{
    setObjectName(QStringLiteral("loyalty-subtype-pictogram"));
    setFixedHeight(int(kWizardVisualsMetrics.subtypeHeight));
}

void LoyaltySubtypePictogram::paintEvent(QPaintEvent*)
{
    const WizardVisualsMetrics& m = kWizardVisualsMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(rect().topLeft(), rect().bottomRight());
    fill.setColorAt(0, QColor::fromRgb(0xFF, 0x7E, 0x8B));
    fill.setColorAt(1, palette::color(palette::kWarmRed));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), m.pictogramRadius, m.pictogramRadius);
    const QPointF centre = QRectF(rect()).center();
    // Shared by the two cases that show a number, so both cards carry the same sample.
    const QString figure = QStringLiteral("240");
    switch (subtype_) {
    case LoyaltySubtype::points: {
        const QString label = texts::wizardPointsDepictionLabel(*ScreenTexts(nullptr));
        const QFont labelFont = merovinFont(m.pointsLabel);
        const QFont valueFont = merovinFont(m.pointsValue);
        const double labelHeight = QFontMetricsF(labelFont).height();
        const double valueHeight = m.pointsValue.size * 1.1;
        // Stacks label and value as one centred block: heights of 14 and 22 put the top 18 above
        // the centre.
        const double top = centre.y() - (labelHeight + valueHeight) / 2;
        painter.setFont(labelFont);
        // The background was painted without a pen, and text needs one.
        painter.setPen(QColor(255, 255, 255, 153));
        painter.drawText(QRectF(0, top, width(), labelHeight), Qt::AlignCenter, label);
        painter.setFont(valueFont);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, top + labelHeight, width(), valueHeight), Qt::AlignCenter, figure);
        break;
    }
    case LoyaltySubtype::stamps: {
        // Each dot has a gap on both sides, so neighbours stand two gaps apart.
        const double step = m.stampDot + 2 * m.stampDotGap;
        // Half a step in from the left edge of a four-step row: with step 20 and centre 100 the
        // dots stand at 70, 90, 110 and 130.
        const double left = centre.x() - 2 * step + step / 2;
        for (int i = 0; i < 4; ++i) {
            // Three dots are filled and the fourth is open, showing a card still being collected.
            stampDot(painter, QPointF(left + i * step, centre.y()), i < 3);
        }
        break;
    }
    case LoyaltySubtype::both: {
        const QFont valueFont = merovinFont(m.bothValue);
        // Measured in the font it is drawn with, or the row would sit off centre.
        const double text = QFontMetricsF(valueFont).horizontalAdvance(figure);
        const double total = 2 * m.stampDot + m.stampDotGap + m.bothGap + text;
        // `x` walks from left to right. With dots of 20, gaps of 4 and 10 and text of 36, the
        // total is 90; around centre 100 the dots are centred at 65 and 89 and the text starts at
        // 109.
        double x = centre.x() - total / 2;
        stampDot(painter, QPointF(x + m.stampDot / 2, centre.y()), true);
        x += m.stampDot + m.stampDotGap;
        stampDot(painter, QPointF(x + m.stampDot / 2, centre.y()), true);
        x += m.stampDot + m.bothGap;
        painter.setFont(valueFont);
        painter.setPen(Qt::white);
        // One unit wider than measured, leaving slack for rounding.
        painter.drawText(QRectF(x, 0, text + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, figure);
        break;
    }
    }
}

} // namespace merovin
