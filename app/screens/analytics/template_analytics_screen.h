#pragma once

#include "app/models/analytics/template_analytics.h"
#include "app/screens/analytics/analytics_report_screen.h"

#include <QStringList>

namespace merovin {

// The quantity the template activity chart draws.
enum class TemplateTrendMetric { checkIns, newMembers };

// The analytics of a set of templates that are not loyalty cards: KPI tiles and the sections activity,
// peak times, plans, wallet and locations.
class TemplateAnalyticsScreen : public AnalyticsReportScreen {
    Q_OBJECT
public:
    TemplateAnalyticsScreen(QStringList templateIds, AnalyticsScreenServices services, QWidget* parent = nullptr);

    const std::optional<TemplateAnalytics>& report() const { return report_; }
    void pickMetric(TemplateTrendMetric metric);
    // The tiles of a report in order, by their catalogue keys.
    static QStringList tileKeys(const TemplateAnalytics& report);

protected:
    void loadRange(LoyaltyRange range) override;
    bool holdsReport() const override;
    std::optional<LoyaltyRange> reportRange() const override;
    bool takeReport() override;
    bool noMembers() const override;
    QWidget* buildContent(const AppLocalizations& texts, const QString& locale) override;

private:
    QStringList templateIds_;
    TemplateTrendMetric metric_ = TemplateTrendMetric::checkIns;
    TemplateReportHolder* holder_ = nullptr;
    // The report the content shows.
    std::optional<TemplateAnalytics> report_;
};

} // namespace merovin
