/*
 * Pins the arithmetic behind the analytics charts: trend scale and bars, heatmap window and
 * colours, funnel, segments, sparkline and delta tones. The functions are called with plain
 * numbers and nothing is drawn. Much of the weight is on empty, zero and oversized input, where a
 * chart still needs usable sizes.
 */
#include "app/design/theme/analytics_metrics.h"
#include "app/widgets/analytics/chart_geometry.h"
#include "app/widgets/analytics/delta_label.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using namespace chart_geometry;

TEST(ChartGeometryTest, TrendScaleLabelStepAndBarWidth)
{
    // The results agree with a top of the largest value plus a fifth and a step of a quarter of
    // that top, both rounded up: 12 gives 14.4, so 15, then 3.75, so 4. Without positive data the
    // scale stays at 4 and 1.
    EXPECT_EQ(trendScale({5, 12, 3}), (TrendScale{15, 4}));
    EXPECT_EQ(trendScale({0, 0, 0}), (TrendScale{4, 1}));
    EXPECT_EQ(trendScale({}), (TrendScale{4, 1}));
    EXPECT_EQ(trendScale({10}), (TrendScale{12, 3}));
    // 220 is shared among the bars and held between 3 and 18: 220 / 3 is cut to 18, 220 / 90 is
    // about 2.4 and rises to 3. No bars at all gives 18 and no division by zero.
    EXPECT_EQ(trendBarWidth(3), 18);
    EXPECT_EQ(trendBarWidth(90), 3);
    EXPECT_EQ(trendBarWidth(0), 18);
    EXPECT_DOUBLE_EQ(trendBarWidth(30), 220.0 / 30);
    EXPECT_EQ(trendLabelStep(30), 5);
    EXPECT_EQ(trendLabelStep(7), 2);
    EXPECT_EQ(trendLabelStep(0), 1);
}

TEST(ChartGeometryTest, TrendDescriptionNamesTheSpanAndTheSum)
{
    const QStringList labels = {QStringLiteral("3/1"), QStringLiteral("3/2"), QStringLiteral("3/3"),
                                QStringLiteral("3/4"), QStringLiteral("3/5"), QStringLiteral("3/6"),
                                QStringLiteral("3/7")};
    EXPECT_EQ(trendDescription(labels, {5, 5, 5, 5, 5, 5, 10}), QStringLiteral("3/1 – 3/7: 40"));
    EXPECT_EQ(trendDescription({}, {}), QString());
}

TEST(ChartGeometryTest, HeatmapWindowWidensToEightHours)
{
    auto rowsWith = [](const QList<std::pair<int, int>>& cells) {
        QList<QList<int>> rows(7, QList<int>(24, 0));
        for (const auto& [hour, count] : cells) {
            rows[2][hour] = count;
        }
        return rows;
    };
    struct Case {
        QList<std::pair<int, int>> cells;
        HourWindow expected;
    };
    // Both hours of a window are included, so 8 to 15 is eight hours. At the ends of the day the
    // window shifts instead of shrinking: hour 0 gives 0 to 7. Data from 9 to 20 is already wider
    // and stays as it is.
    const std::vector<Case> cases = {
        {{{12, 3}}, {8, 15}}, {{{0, 3}}, {0, 7}}, {{{23, 3}}, {16, 23}}, {{{9, 1}, {20, 4}}, {9, 20}}, {{}, {16, 23}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heatmapWindow(rowsWith(c.cells)), c.expected) << c.expected.first;
    }
    // Short rows count as empty past their end.
    EXPECT_EQ(heatmapWindow(QList<QList<int>>(7, QList<int>{0, 0, 5})), (HourWindow{0, 7}));
}

TEST(ChartGeometryTest, HeatColoursRunByTheSquareRootOfTheShare)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    EXPECT_EQ(heatColor(8, 8), QColor::fromRgba(m.accent));
    EXPECT_EQ(heatColor(0, 8), QColor::fromRgba(m.hairline));
    const QColor low = QColor::fromRgba(m.heatLow);
    const QColor high = QColor::fromRgba(m.accent);
    // The share is 2 / 8 = 0.25 and its square root 0.5, so the colour lies midway between low and
    // high. The tolerance of 1 covers rounding to whole channel values.
    const QColor quarter = heatColor(2, 8);
    EXPECT_NEAR(quarter.red(), (low.red() + high.red()) / 2.0, 1);
    EXPECT_NEAR(quarter.green(), (low.green() + high.green()) / 2.0, 1);
    EXPECT_NEAR(quarter.alpha(), (low.alpha() + high.alpha()) / 2.0, 1);
    EXPECT_EQ(heatCellSide(1000, 8), 30);
    EXPECT_EQ(heatCellSide(50, 24), 6);
}

TEST(ChartGeometryTest, FunnelMeasuresRowsAgainstTheFirst)
{
    const QList<qint64> values = {40, 30, 10};
    QList<double> fills;
    QList<std::optional<double>> shares;
    for (int i = 0; i < values.size(); ++i) {
        fills << funnelFraction(values[i], values[0]);
        shares << funnelShare(i, values[i], values[0]);
    }
    EXPECT_EQ(fills, (QList<double>{1.0, 0.75, 0.25}));
    EXPECT_EQ(shares, (QList<std::optional<double>>{std::nullopt, 0.75, 0.25}));
    EXPECT_EQ(funnelFraction(50, 40), 1.0);
    EXPECT_EQ(funnelFraction(5, 0), 0.0);
    // With a first value of zero there is no meaningful share, so the text value is absent while
    // the bar fraction above is 0.
    EXPECT_EQ(funnelShare(1, 5, 0), std::nullopt);
}

TEST(ChartGeometryTest, SegmentsShareTheWidthOfThePositiveValues)
{
    // The positive values add up to 4, so 3 takes 300 of the 400. Zeros keep their slot with no
    // width, which keeps the result aligned with the input by index.
    EXPECT_EQ(segmentWidths({0, 3, 0, 1, 0, 0}, 400), (QList<double>{0, 300, 0, 100, 0, 0}));
    EXPECT_EQ(segmentWidths({0, 0, 0}, 400), (QList<double>{0, 0, 0}));
    EXPECT_EQ(sparklineTop({0, 0, 0}), 1.0);
    EXPECT_EQ(sparklineTop({2, 7}), 7.0);
}

TEST(ChartGeometryTest, DeltaTonesFollowTheirDeclarationOrder)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    EXPECT_EQ(deltaToneColor(DeltaTone::good), QColor::fromRgba(m.accent));
    EXPECT_EQ(deltaToneColor(DeltaTone::bad), QColor::fromRgba(m.light));
    EXPECT_EQ(deltaToneColor(DeltaTone::neutral), QColor::fromRgba(m.muted));
}

} // namespace
} // namespace merovin
