#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// The numbers the analytics charts are drawn from; pure and table-tested.
namespace chart_geometry {

// The bar chart's vertical scale: max × 1.2 rounded up (4 when all are 0) and a grid step of a quarter.
struct TrendScale {
    int top = 4;
    int step = 1;
    bool operator==(const TrendScale&) const = default;
};
TrendScale trendScale(const QList<qint64>& values);
// Every how many bars a label shows: a sixth of the labels, at least 1.
int trendLabelStep(int labels);
// 220 / bars, kept between 3 and 18.
double trendBarWidth(int bars);
// "first – last: sum"; empty without labels.
QString trendDescription(const QStringList& labels, const QList<qint64>& values);

// The hours the heat map shows, widened to at least eight.
struct HourWindow {
    int first = 0;
    int last = 0;
    bool operator==(const HourWindow&) const = default;
};
HourWindow heatmapWindow(const QList<QList<int>>& rows);
// The side of a cell for the width left after the label column.
double heatCellSide(double width, int hours);
// A cell's colour: from the low colour to the accent by the square root of count / max; the hairline for 0.
QColor heatColor(int count, int max);

// A bar's share of its track against the first row's value, 0 to 1.
double funnelFraction(qint64 value, qint64 base);
// The share shown beside a row: none for the first row or without a positive base.
std::optional<double> funnelShare(int row, qint64 value, qint64 base);

// The widths of the coloured parts of a stacked bar: one per segment, 0 for those without a value.
QList<double> segmentWidths(const QList<qint64>& values, double width);

// The sparkline's scale top: the largest value, 1 when it is 0 or less.
double sparklineTop(const QList<qint64>& values);

} // namespace chart_geometry

} // namespace merovin
