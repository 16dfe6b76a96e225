/*
 * Paints counts per weekday and hour as a grid of coloured squares, with day names beside it and
 * hour numbers below. The range of hours comes from the data, and the cell size follows from that
 * range and the width, so the height depends on the width. heightForWidth() and paintEvent()
 * derive both separately from the same helpers and must keep to the same formula, or the axis
 * would no longer fit below the cells.
 */
#include "app/widgets/analytics/peak_heatmap.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/widgets/analytics/chart_geometry.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

namespace merovin {

PeakHeatmap::PeakHeatmap(const QList<QList<int>>& rows, const QStringList& weekdays, QWidget* parent)
    : QWidget(parent), rows_(rows), weekdays_(weekdays)
{
    setObjectName(QStringLiteral("peakHeatmap"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int PeakHeatmap::heightForWidth(int width) const
{
    if (!drawsGrid()) {
        return 0;
    }
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    const chart_geometry::HourWindow window = chart_geometry::heatmapWindow(rows_);
    // Both ends of the window are included, hence the + 1: hours 9 to 16 make 8 columns.
    const double side = chart_geometry::heatCellSide(width, window.last - window.first + 1);
    const int axis = QFontMetrics(merovinFont(m.axisText)).height();
    // Seven rows have six gaps between them. paintEvent() places the axis with the same sum, and
    // rounding up keeps its text from losing a fraction of a pixel.
    return qCeil(7 * side + 6 * m.heatGap + m.heatAxisGap + axis);
}

QSize PeakHeatmap::sizeHint() const
{
    const int width = std::max(this->width(), 320);
    return QSize(width, heightForWidth(width));
}

void PeakHeatmap::paintEvent(QPaintEvent*)
{
    if (!drawsGrid()) {
        return;
    }
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const chart_geometry::HourWindow window = chart_geometry::heatmapWindow(rows_);
    const int hours = window.last - window.first + 1;
    const double side = chart_geometry::heatCellSide(width(), hours);
    // The largest count of the whole grid, not of one row, so colours can be compared across days.
    int max = 0;
    for (const QList<int>& row : rows_) {
        for (int count : row) {
            max = std::max(max, count);
        }
    }
    const bool rtl = isRightToLeft();
    // Everything below is laid out from left to right and flipped here when needed: in a width of
    // 400, a cell from 50 to 70 moves to 330 to 350.
    auto mirrored = [&](const QRectF& r) {
        return rtl ? QRectF(width() - r.right(), r.top(), r.width(), r.height()) : r;
    };
    const QFont labelFont = merovinFont(m.axisText);
    painter.setFont(labelFont);
    for (int day = 0; day < 7; ++day) {
        const double y = day * (side + m.heatGap);
        painter.setPen(QColor::fromRgba(m.grey));
        // value() gives an empty label when there are fewer than seven names, instead of reading
        // past the list.
        const QString label =
            QFontMetrics(labelFont).elidedText(weekdays_.value(day), Qt::ElideRight, m.heatLabelColumn);
        painter.drawText(mirrored(QRectF(0, y, m.heatLabelColumn, side)), Qt::AlignVCenter | Qt::AlignLeft, label);
        painter.setPen(Qt::NoPen);
        for (int hour = window.first; hour <= window.last; ++hour) {
            // A row that ends before this hour counts as 0, so rows may have different lengths.
            const int count = rows_[day].value(hour, 0);
            painter.setBrush(chart_geometry::heatColor(count, max));
            const double x = m.heatLabelColumn + (hour - window.first) * (side + m.heatGap);
            painter.drawRoundedRect(mirrored(QRectF(x, y, side, side)), m.heatRadius, m.heatRadius);
        }
    }
    painter.setPen(QColor::fromRgba(m.muted));
    const double axisTop = 7 * side + 6 * m.heatGap + m.heatAxisGap;
    for (int hour = window.first; hour <= window.last; ++hour) {
        // Labels follow the clock and not the column: a window from 8 to 15 shows 9, 12 and 15.
        if (hour % 3 != 0) {
            continue;
        }
        const double x = m.heatLabelColumn + (hour - window.first) * (side + m.heatGap);
        // A cell can be narrower than a two-digit hour, so the number may run over the columns
        // beside it, which carry no label.
        painter.drawText(mirrored(QRectF(x, axisTop, side + m.heatGap, height() - axisTop)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(hour));
    }
}

} // namespace merovin
