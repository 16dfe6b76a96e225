#pragma once

#include "app/models/analytics/loyalty_analytics.h"
#include "app/screens/analytics/held_report_screen.h"

namespace merovin {

// The quantity the loyalty activity chart draws.
enum class LoyaltyTrendMetric { visits, newMembers, stamps, redeemed, points };

// The analytics of one loyalty template: KPI tiles, the tracking note and the sections (act on, activity,
// peak times, journey, wallet, rewards, retention, most loyal, locations), each under its condition.
class LoyaltyAnalyticsScreen : public HeldReportScreen<LoyaltyAnalytics> {
    Q_OBJECT
public:
    LoyaltyAnalyticsScreen(QString templateId, AnalyticsScreenServices services, QWidget* parent = nullptr);

    LoyaltyTrendMetric trendMetric() const { return metric_; }
    void pickMetric(LoyaltyTrendMetric metric);

    // The metrics a report offers, in pill order.
    static QList<LoyaltyTrendMetric> offeredMetrics(const LoyaltyAnalytics& report);
    // The KPI tiles of a report in grid order, by their catalogue keys ("members" last, only to fill a row).
    static QStringList tileKeys(const LoyaltyAnalytics& report);

protected:
    QWidget* buildContent(const AppLocalizations& texts, const QString& locale) override;

private:
    QString templateId_;
    LoyaltyTrendMetric metric_ = LoyaltyTrendMetric::visits;
};

} // namespace merovin
