/*
 * Computes the scales, sizes, colours and texts of the analytics charts from plain numbers. The
 * functions keep no state and read only their arguments and kAnalyticsMetrics, so they can be
 * called in any order and as often as a chart repaints. Empty lists, zero counts and zero bases
 * have defined results, which keeps every division away from zero.
 */
#include "app/widgets/analytics/chart_geometry.h"

#include "app/design/theme/analytics_metrics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace merovin::chart_geometry {

TrendScale trendScale(const QList<qint64>& values)
{
    const qint64 max = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // Integer arithmetic keeps 12 × 1.2 = 14.4 from drifting.
    const int top = max > 0 ? static_cast<int>((max * 12 + 9) / 10) : 4;
    // The step is rounded up too, so a top of 15 gives 18 / 4 = 4.
    return {top, std::max(1, (top + 3) / 4)};
}

int trendLabelStep(int labels)
{
    // Rounds the sixth up: 30 labels give 35 / 6 = 5, 7 labels give 2, and the lower bound covers
    // an empty list.
    return std::max(1, (labels + 5) / 6);
}

double trendBarWidth(int bars)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    return std::clamp(static_cast<double>(m.trendBarSpan) / std::max(1, bars), static_cast<double>(m.trendMinBar),
                      static_cast<double>(m.trendMaxBar));
}

QString trendDescription(const QStringList& labels, const QList<qint64>& values)
{
    if (labels.isEmpty()) {
        return {};
    }
    // The qint64 start value sets the type of the running sum; a plain 0 would add up in int.
    const qint64 sum = std::accumulate(values.begin(), values.end(), qint64(0));
    return labels.first() + QStringLiteral(" – ") + labels.last() + QStringLiteral(": ") + QString::number(sum);
}

HourWindow heatmapWindow(const QList<QList<int>>& rows)
{
    auto empty = [&rows](int hour) {
        // A row may have fewer than 24 entries; the hours it lacks count as empty.
        return std::all_of(rows.begin(), rows.end(),
                           [hour](const QList<int>& row) { return hour >= row.size() || row[hour] == 0; });
    };
    // Hour 23 is the fallback and needs no test of its own. Without any data both ends are 23, and
    // the widening below then yields 16 to 23.
    int first = 23;
    for (int hour = 0; hour <= 22; ++hour) {
        if (!empty(hour)) {
            first = hour;
            break;
        }
    }
    int last = first;
    for (int hour = 23; hour > first; --hour) {
        if (!empty(hour)) {
            last = hour;
            break;
        }
    }
    // Widens by turns, one hour earlier and then one later, until eight hours are covered: 10–12
    // becomes 9–13, 8–14 and then 7–14. The second check on the span stops the later end from
    // adding a ninth hour, and at a day's edge only the other end moves.
    while (!(first == 0 && last == 23) && last - first <= 6) {
        if (first > 0) {
            --first;
        }
        if (last < 23 && last - first < 7) {
            ++last;
        }
    }
    return {first, last};
}

double heatCellSide(double width, int hours)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    const int shown = std::max(1, hours);
    // Each cell brings one gap with it, so the gaps come off before dividing. At the minimum side
    // the cells can need more than the given width.
    return std::clamp((width - m.heatLabelColumn - shown * m.heatGap) / shown, static_cast<double>(m.heatMinCell),
                      static_cast<double>(m.heatMaxCell));
}

QColor heatColor(int count, int max)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    if (count <= 0 || max <= 0) {
        return QColor::fromRgba(m.hairline);
    }
    // The square root lifts small counts: a quarter of the maximum already gets half of the way to
    // the accent. Counts above max are capped at the full accent.
    const double t = std::sqrt(std::min(1.0, static_cast<double>(count) / max));
    const QColor low = QColor::fromRgba(m.heatLow);
    const QColor high = QColor::fromRgba(m.accent);
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(low.red(), high.red()), mix(low.green(), high.green()), mix(low.blue(), high.blue()),
                  mix(low.alpha(), high.alpha()));
}

double funnelFraction(qint64 value, qint64 base)
{
    if (base <= 0) {
        return 0;
    }
    return std::clamp(static_cast<double>(value) / static_cast<double>(base), 0.0, 1.0);
}

std::optional<double> funnelShare(int row, qint64 value, qint64 base)
{
    if (row == 0 || base <= 0) {
        return std::nullopt;
    }
    // Not clamped, unlike funnelFraction: 150 against a base of 100 gives 1.5 here, while the bar
    // stops at full width.
    return static_cast<double>(value) / static_cast<double>(base);
}

QList<double> segmentWidths(const QList<qint64>& values, double width)
{
    qint64 positive = 0;
    for (qint64 value : values) {
        // Negative values count as 0 here and below, so the parts fill the width: 3, 0 and 1 over
        // 200 give 150, 0 and 50.
        positive += std::max<qint64>(0, value);
    }
    QList<double> widths;
    for (qint64 value : values) {
        // Parts without a value still get an entry, so the indices stay in step with the input.
        widths.append(positive > 0 && value > 0 ? width * static_cast<double>(value) / positive : 0.0);
    }
    return widths;
}

double sparklineTop(const QList<qint64>& values)
{
    const qint64 max = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // The fallback of 1 lets callers divide by the result.
    return max > 0 ? static_cast<double>(max) : 1.0;
}

} // namespace merovin::chart_geometry
