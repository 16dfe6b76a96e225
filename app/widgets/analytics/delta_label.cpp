/*
 * Paints a small change badge: a direction icon followed by the change's text, both in the colour
 * of the change's tone. The constructor copies the change, and both measuring and painting read
 * that copy. sizeHint() and paintEvent() share the same font, icon size, gap and shownText(), so
 * the room asked for matches what is drawn. In a right-to-left layout the icon moves to the right
 * edge and the text takes the space to its left.
 */
#include "app/widgets/analytics/delta_label.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/utils/bidi_text.h"
#include "app/widgets/analytics/analytics_icons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace merovin {

namespace {

QFont badgeFont()
{
    return merovinFont(MerovinFontRole::captionStrong);
}

MerovinIcon directionIcon(int direction)
{
    if (direction > 0) {
        return MerovinIcon::filled(QStringLiteral("arrow_upward"));
    }
    if (direction < 0) {
        return MerovinIcon::filled(QStringLiteral("arrow_downward"));
    }
    return MerovinIcon::filled(QStringLiteral("horizontal_rule"));
}

} // namespace

QColor deltaToneColor(DeltaTone tone)
{
    // The tone's numeric value indexes the array directly, with no bounds check. The entries must
    // stay in the order in which the tones are declared, and a new tone needs its own entry here.
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    const QRgb colours[] = {m.accent, m.light, m.muted};
    return QColor::fromRgba(colours[static_cast<int>(tone)]);
}

DeltaLabel::DeltaLabel(const KpiDelta& change, QWidget* parent) : QWidget(parent), change_(change)
{
    ensureAnalyticsIcons();
    setObjectName(QStringLiteral("deltaLabel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(change.text);
}

QString DeltaLabel::shownText() const
{
    // The reading order depends on the widget's layout direction, so measuring and painting both
    // call this and never use change_.text directly.
    return numberReadingLtr(layoutDirection(), change_.text);
}

QSize DeltaLabel::sizeHint() const
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    const QFontMetricsF metrics(badgeFont());
    // Rounded up with a pixel to spare, so that the text is cut only when the row is really too narrow.
    return QSize(m.deltaIconSize + m.deltaIconGap + qCeil(metrics.horizontalAdvance(shownText())) + 1,
                 std::max(m.deltaIconSize, qCeil(metrics.height())));
}

QSize DeltaLabel::minimumSizeHint() const
{
    // The sparkline beside it gives way first.
    return sizeHint();
}

void DeltaLabel::paintEvent(QPaintEvent*)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = deltaToneColor(change_.tone);
    const bool rtl = isRightToLeft();
    // Dividing by 2.0 keeps the half pixel: a 14 px icon in a 17 px high badge starts at 1.5.
    const qreal top = (height() - m.deltaIconSize) / 2.0;
    const QRectF icon(rtl ? width() - m.deltaIconSize : 0, top, m.deltaIconSize, m.deltaIconSize);
    paintMerovinIcon(painter, icon, directionIcon(change_.direction), colour);
    const int textStart = m.deltaIconSize + m.deltaIconGap;
    const QRect textRect =
        rtl ? QRect(0, 0, width() - textStart, height()) : QRect(textStart, 0, width() - textStart, height());
    painter.setFont(badgeFont());
    painter.setPen(colour);
    const QString text = QFontMetrics(badgeFont()).elidedText(shownText(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace merovin
