/*
 * Draws a single line of text at its full font size when there is room and at a proportionally
 * smaller size when there isn't. The height stays that of the unscaled font, so shrinking never
 * moves the widgets around it.
 */
#include "app/widgets/analytics/fit_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace merovin {

FitLabel::FitLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), font_(font), color_(color)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(text);
}

qreal FitLabel::scaleFor(int width) const
{
    const qreal natural = QFontMetricsF(font_).horizontalAdvance(text_);
    // Text 200 px wide in 100 px gives 0.5. Empty text has no width and gets 1 instead of a
    // division by 0.
    return natural <= width || natural <= 0 ? 1.0 : width / natural;
}

QSize FitLabel::sizeHint() const
{
    const QFontMetricsF metrics(font_);
    return QSize(qCeil(metrics.horizontalAdvance(text_)), qCeil(metrics.height()));
}

QSize FitLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void FitLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal scale = scaleFor(width());
    QFont font = font_;
    // Rounding down keeps the text within the width: 31 px at 0.5 becomes 15. The font must be
    // sized in pixels, because one sized in points reports -1 here and would end up at 1 px.
    font.setPixelSize(qMax(1, qFloor(font_.pixelSize() * scale)));
    painter.setFont(font);
    painter.setPen(color_);
    // Leading alignment: the painter takes the widget's direction, so AlignLeft is the start either way.
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text_);
}

} // namespace merovin
