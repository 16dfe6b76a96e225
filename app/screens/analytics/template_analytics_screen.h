#pragma once

#include "app/models/analytics/template_analytics.h"
#include "app/screens/analytics/held_report_screen.h"

#include <QStringList>

namespace merovin {

// The quantity the template activity chart draws.
enum class TemplateTrendMetric { checkIns, newMembers };

// The analytics of a set of templates that are not loyalty cards: KPI tiles and the sections activity,
// peak times, plans, wallet and locations.
class TemplateAnalyticsScreen : public HeldReportScreen<TemplateAnalytics> {
    Q_OBJECT
public:
    TemplateAnalyticsScreen(QStringList templateIds, AnalyticsScreenServices services, QWidget* parent = nullptr);

    void pickMetric(TemplateTrendMetric metric);
    // The tiles of a report in order, by their catalogue keys.
    static QStringList tileKeys(const TemplateAnalytics& report);

protected:
    QWidget* buildContent(const AppLocalizations& texts, const QString& locale) override;

private:
    QStringList templateIds_;
    TemplateTrendMetric metric_ = TemplateTrendMetric::checkIns;
};

} // namespace merovin
