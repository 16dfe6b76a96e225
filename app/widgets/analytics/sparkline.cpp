/*
 * Draws a series as a single rounded line without axes or labels. points() turns the values into
 * coordinates for a given size and needs no widget, and paintEvent() joins those points. Fewer
 * than two values draw nothing.
 */
#include "app/widgets/analytics/sparkline.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/widgets/analytics/chart_geometry.h"

#include <QPainter>
#include <QPainterPath>

namespace merovin {

Sparkline::Sparkline(const QList<qint64>& values, QWidget* parent) : QWidget(parent), values_(values)
{
    setObjectName(QStringLiteral("sparkline"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QList<QPointF> Sparkline::points(const QList<qint64>& values, const QSizeF& size)
{
    QList<QPointF> result;
    const double top = chart_geometry::sparklineTop(values);
    // Half the pen's width is kept free above and below, so the line isn't cut at its highest and
    // lowest points.
    const double inset = kAnalyticsMetrics.sparkWidth / 2;
    const double height = size.height() - 2 * inset;
    // At least 1, so that a single value doesn't divide by 0.
    const int steps = std::max<int>(1, values.size() - 1);
    for (int i = 0; i < values.size(); ++i) {
        const double x = size.width() * i / steps;
        // Negative values count as 0. With a height of 20, a pen of 2 and a top of 10, the value 5
        // lies at 1 + 18 - 9 = 10, the middle.
        result.append(QPointF(x, inset + height - height * std::max<qint64>(0, values[i]) / top));
    }
    return result;
}

void Sparkline::paintEvent(QPaintEvent*)
{
    if (values_.size() < 2) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QPointF> line = points(values_, size());
    QPainterPath path(line.first());
    for (int i = 1; i < line.size(); ++i) {
        path.lineTo(line[i]);
    }
    painter.setPen(QPen(QColor::fromRgba(kAnalyticsMetrics.accent), kAnalyticsMetrics.sparkWidth, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

} // namespace merovin
