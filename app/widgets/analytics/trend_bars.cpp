/*
 * Paints a bar chart with a value axis on the left and labels below, and shows a tooltip for the
 * bar under the pointer. plotRect() is the shared frame: bars, grid lines, labels and hit testing
 * are all placed from it, so they stay aligned at any width. The scale is worked out again from
 * the values wherever it is needed, and nothing is cached. The chart isn't mirrored in
 * right-to-left layouts.
 */
#include "app/widgets/analytics/trend_bars.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/utils/analytics/analytics_format.h"
#include "app/widgets/analytics/chart_geometry.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace merovin {

TrendBars::TrendBars(const QStringList& labels, const QList<qint64>& values, const QString& locale, QWidget* parent)
    : QWidget(parent), labels_(labels), values_(values), locale_(locale)
{
    setObjectName(QStringLiteral("trendBars"));
    setFixedHeight(kAnalyticsMetrics.trendHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    setAccessibleName(chart_geometry::trendDescription(labels, values));
}

QSize TrendBars::sizeHint() const
{
    return QSize(kAnalyticsMetrics.trendBarSpan + kAnalyticsMetrics.trendLeftAxis, kAnalyticsMetrics.trendHeight);
}

QRectF TrendBars::plotRect() const
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    // The top scale label is centred on the highest grid line, so half the axis text size is kept
    // free above the plot. The height gives up the same amount, plus the strip for the labels
    // below.
    return QRectF(m.trendLeftAxis, m.axisText.size / 2.0, width() - m.trendLeftAxis,
                  height() - m.trendBottomAxis - m.axisText.size / 2.0);
}

// Each value owns an equal slot and its bar is centred in it: three values in a plot 300 wide have
// slots of 100, and bar 1 is centred 150 from the plot's left edge. A negative value, or an index
// outside the list, gives a bar of height 0.
QRectF TrendBars::barRect(int index) const
{
    const QRectF plot = plotRect();
    const chart_geometry::TrendScale scale = chart_geometry::trendScale(values_);
    const int count = std::max<int>(1, values_.size());
    const double slot = plot.width() / count;
    const double barWidth = chart_geometry::trendBarWidth(values_.size());
    const double centre = plot.left() + slot * (index + 0.5);
    const double value = std::max<qint64>(0, values_.value(index));
    const double height = plot.height() * value / scale.top;
    return QRectF(centre - barWidth / 2, plot.bottom() - height, barWidth, height);
}

// Hits the whole slot over the full height of the plot, so a low or empty bar can still be pointed
// at.
int TrendBars::barAt(const QPointF& point) const
{
    const QRectF plot = plotRect();
    if (values_.isEmpty() || !plot.contains(point)) {
        return -1;
    }
    const int index = static_cast<int>((point.x() - plot.left()) / (plot.width() / values_.size()));
    // The plot includes its right edge, where the division gives one index too many: with three
    // slots of 100, an offset of 250 gives 2, but 300 gives 3 and so -1.
    return index >= 0 && index < values_.size() ? index : -1;
}

bool TrendBars::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = barAt(help->pos());
        if (index < 0) {
            // Away from the bars an open tooltip is closed, and ignoring the event lets Qt offer
            // it to the parent widget.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // The tooltip is rich text, so label and count are escaped to appear literally. Passing
        // both to one arg() call also keeps a %2 inside a label from being replaced.
        const QString text = QStringLiteral("<div style='text-align:center'><b>%1</b><br><b>%2</b></div>")
                                 .arg(labels_.value(index).toHtmlEscaped(),
                                      formatCount(static_cast<double>(values_[index]), locale_).toHtmlEscaped());
        QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void TrendBars::paintEvent(QPaintEvent*)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const chart_geometry::TrendScale scale = chart_geometry::trendScale(values_);
    painter.setFont(merovinFont(m.axisText));
    // Draws a line and a label from 0 up to and including the top when it is a multiple of the
    // step: a top of 8 and a step of 4 give 0, 4 and 8. The step must be above 0 for the loop to
    // end.
    for (int value = 0; value <= scale.top; value += scale.step) {
        const double y = plot.bottom() - plot.height() * value / scale.top;
        painter.setPen(QPen(QColor::fromRgba(m.hairline), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QColor::fromRgba(m.muted));
        // The box reaches one text size above and below the line, which centres the label on it.
        // AlignAbsolute keeps the text against the plot in right-to-left layouts too, as the axis
        // stays on the left.
        painter.drawText(QRectF(0, y - m.axisText.size, m.trendLeftAxis - m.trendLabelGap, 2 * m.axisText.size),
                         Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                         formatCount(static_cast<double>(value), locale_));
    }
    for (int i = 0; i < values_.size(); ++i) {
        const QRectF bar = barRect(i);
        if (bar.height() <= 0) {
            continue;
        }
        QLinearGradient fill(bar.bottomLeft(), bar.topLeft());
        fill.setColorAt(0, QColor::fromRgba(m.deepRed));
        fill.setColorAt(1, QColor::fromRgba(m.accent));
        // The radius is limited by half the width, so the two corners don't overlap, and by the
        // height, so a curve doesn't start below the baseline: a radius of 4 on a bar 10 wide and
        // 2 high becomes 2.
        const double r = std::min<double>({static_cast<double>(m.trendBarRadius), bar.width() / 2, bar.height()});
        QPainterPath path;
        // Runs up the left side, over the top and down the right; only the top corners are
        // rounded, and the bar stands square on the baseline.
        path.moveTo(bar.bottomLeft());
        path.lineTo(bar.left(), bar.top() + r);
        path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
        path.lineTo(bar.right() - r, bar.top());
        path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
        path.lineTo(bar.bottomRight());
        path.closeSubpath();
        painter.fillPath(path, fill);
    }
    const int step = chart_geometry::trendLabelStep(labels_.size());
    painter.setPen(QColor::fromRgba(m.muted));
    const double slot = plot.width() / std::max<int>(1, values_.size());
    // Labels beyond the last value are left out. With no values at all, the first label is still
    // drawn, centred under the whole plot.
    for (int p = 0; p < labels_.size() && p < std::max<int>(1, values_.size()); p += step) {
        const double centre = plot.left() + slot * (p + 0.5);
        // Each label may use the room of the labels skipped around it: with slots of 30 and a step
        // of 3 its box is 90 wide, still centred under its own bar.
        painter.drawText(
            QRectF(centre - slot * step / 2, plot.bottom() + m.trendLabelGap, slot * step, m.trendBottomAxis),
            Qt::AlignHCenter | Qt::AlignTop, labels_[p]);
    }
}

} // namespace merovin
