/*
 * Shows one report for a list of templates as a KPI grid followed by sections for activity, peak
 * times, plans, wallet and locations. Only the activity section is drawn for any report. The
 * constructor sets the holder, restores the range, then refreshes and reloads; pickMetric stores a
 * metric and signals that the content changed. tileKeys decides which tiles exist, and
 * buildContent relies on it when it reads the KPIs.
 */
#include "app/screens/analytics/template_analytics_screen.h"
#include "app/screens/analytics/analytics_location_label.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/audience_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/utils/analytics/analytics_format.h"
#include "app/widgets/analytics/analytics_card.h"
#include "app/widgets/analytics/analytics_pills.h"
#include "app/widgets/analytics/figure_row.h"
#include "app/widgets/analytics/funnel_bars.h"
#include "app/widgets/analytics/kpi_tile.h"
#include "app/widgets/analytics/peak_heatmap.h"
#include "app/widgets/analytics/trend_bars.h"

#include <QLabel>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Puts the parts in a box that becomes their parent, with no margins of its own, so that they line
// up with the section around them.
QWidget* stacked(const QList<QWidget*>& parts, int spacing)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(QMargins());
    column->setSpacing(spacing);
    for (QWidget* part : parts) {
        column->addWidget(part);
    }
    return box;
}

} // namespace

TemplateAnalyticsScreen::TemplateAnalyticsScreen(QStringList templateIds, AnalyticsScreenServices services,
                                                 QWidget* parent)
    : HeldReportScreen(std::move(services), parent), templateIds_(std::move(templateIds))
{
    setObjectName(QStringLiteral("templateAnalyticsScreen"));
    // The parameter has been moved into the base and hides the accessor of the same name, hence
    // this->services(). For the same reason the ids come from templateIds_.
    holdReports(templateReportHolder(this->services().reports, templateIds_));
    restoreRange();
    refreshNow();
    reload();
}

// Takes the metric as given. If the report does not offer it, buildContent draws check-ins and
// leaves the choice stored.
void TemplateAnalyticsScreen::pickMetric(TemplateTrendMetric metric)
{
    metric_ = metric;
    contentChanged();
}

// The order of the tests is the order of the tiles. Each key returned here promises buildContent
// that the matching KPI can be dereferenced.
QStringList TemplateAnalyticsScreen::tileKeys(const TemplateAnalytics& report)
{
    const TemplateKpis& k = report.kpis;
    QStringList keys;
    if (k.activeMembers) {
        keys << QStringLiteral("activeMembers");
    }
    if (k.checkIns) {
        keys << QStringLiteral("checkIns");
    }
    if (k.newMembers) {
        keys << QStringLiteral("newMembers");
    }
    // Looks inside the KPI as well, since one of the two sources must really hold a number. The
    // tests on mere presence around it let a KPI without a value through.
    if ((k.currentMemberships && k.currentMemberships->value) || (k.members && k.members->value)) {
        keys << QStringLiteral("members");
    }
    if (k.expiring7) {
        keys << QStringLiteral("expiring7");
    }
    if (k.expiring30) {
        keys << QStringLiteral("expiring30");
    }
    // Shown only when something was rejected: a missing value counts as 0, and 0 gives no tile.
    if (k.rejected && k.rejected->value.value_or(0) > 0) {
        keys << QStringLiteral("rejected");
    }
    return keys;
}

QWidget* TemplateAnalyticsScreen::buildContent(const AppLocalizations& texts, const QString& locale)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    // Dereferenced without a test, so a report must be held by now; `k` and the lambdas below
    // refer into it.
    const TemplateAnalytics& r = *report_;
    const QString catalogue = texts::localeName(texts);
    const QString pp = texts::loyaltyAnalyticsPercentPoints(texts);
    const TemplateKpis& k = r.kpis;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(QMargins());
    column->setSpacing(0);

    // Gives no series for an empty trend, which is different from a series of zeros. The flag
    // chooses between check-ins and new members.
    auto spark = [&r](bool checkIns) -> std::optional<QList<qint64>> {
        if (r.trend.isEmpty()) {
            return std::nullopt;
        }
        QList<qint64> values;
        for (const TemplateTrendBucket& bucket : r.trend) {
            values << (checkIns ? bucket.checkIns : bucket.newMembers);
        }
        return values;
    };
    // The KPI must be present, which holds for the keys that tileKeys returns; its previous and
    // current values may still be missing.
    auto change = [&](const std::optional<LoyaltyKpi>& kpi) {
        return kpiDelta(false, locale, pp, kpi->previous, kpi->value);
    };
    QList<QWidget*> tiles;
    // The last else stands for the rejected key, so a new key needs a branch of its own before it.
    for (const QString& key : tileKeys(r)) {
        if (key == QLatin1String("activeMembers")) {
            tiles << new KpiTile(texts::loyaltyAnalyticsActiveMembers(texts),
                                 formatCount(k.activeMembers->value, locale), change(k.activeMembers), std::nullopt);
        } else if (key == QLatin1String("checkIns")) {
            tiles << new KpiTile(texts::entries(texts), formatCount(k.checkIns->value, locale), change(k.checkIns),
                                 spark(true));
        } else if (key == QLatin1String("newMembers")) {
            tiles << new KpiTile(texts::loyaltyAnalyticsNewMembers(texts), formatCount(k.newMembers->value, locale),
                                 change(k.newMembers), spark(false));
        } else if (key == QLatin1String("members")) {
            // Current memberships win over the member count: 120 against 150 shows 120, and a
            // current value of 0 shows 0. Only when that number is missing is `members` read, and
            // tileKeys has then made sure that it is there.
            const std::optional<double> value =
                k.currentMemberships && k.currentMemberships->value ? k.currentMemberships->value : k.members->value;
            tiles << new KpiTile(texts::members(texts), formatCount(value, locale), std::nullopt, std::nullopt);
        } else if (key == QLatin1String("expiring7")) {
            // The 7 in the label belongs to the field expiring7, as the 30 below belongs to
            // expiring30; each pair must change together.
            tiles << new KpiTile(texts::audienceClauseExpiringWindow(texts, formatCount(7, locale)),
                                 formatCount(k.expiring7->value, locale), std::nullopt, std::nullopt);
        } else if (key == QLatin1String("expiring30")) {
            tiles << new KpiTile(texts::audienceClauseExpiringWindow(texts, formatCount(30, locale)),
                                 formatCount(k.expiring30->value, locale), std::nullopt, std::nullopt);
        } else {
            tiles << new KpiTile(texts::invalid(texts), formatCount(k.rejected->value, locale), change(k.rejected),
                                 std::nullopt);
        }
    }
    column->addWidget(new KpiGrid(tiles));

    // Activity.
    {
        // Check-ins is offered in any case, so the fallback below has something to draw. In a
        // report limited to a location it is the only metric.
        QList<TemplateTrendMetric> offered{TemplateTrendMetric::checkIns};
        if (!r.locationScope) {
            offered << TemplateTrendMetric::newMembers;
        }
        // If new members was picked and the report is then limited to a location, check-ins is
        // drawn. metric_ keeps the pick, which applies again once the limit is gone.
        const TemplateTrendMetric shown = offered.contains(metric_) ? metric_ : TemplateTrendMetric::checkIns;
        QList<QWidget*> parts;
        // A single metric leaves nothing to choose, so the chart stands without pills.
        if (offered.size() > 1) {
            // Turns null when the screen is destroyed, so a late tap is dropped.
            QPointer<TemplateAnalyticsScreen> self(this);
            QWidget* pills = analyticsPills<TemplateTrendMetric>(
                offered, shown,
                [&texts](const TemplateTrendMetric& metric) {
                    return metric == TemplateTrendMetric::checkIns ? texts::entries(texts)
                                                                   : texts::loyaltyAnalyticsNewMembers(texts);
                },
                [self](const TemplateTrendMetric& metric) {
                    if (self) {
                        self->pickMetric(metric);
                    }
                });
            pills->setObjectName(QStringLiteral("metricPills"));
            parts << pills;
        }
        // Both lists are filled in one loop, so a label and its bar share an index.
        QStringList times;
        QList<qint64> values;
        for (const TemplateTrendBucket& bucket : r.trend) {
            times << bucket.t;
            values << (shown == TemplateTrendMetric::checkIns ? bucket.checkIns : bucket.newMembers);
        }
        parts << new TrendBars(dayLabels(times, locale), values, locale);
        auto* section =
            new AnalyticsSection(texts::loyaltyAnalyticsActivity(texts), stacked(parts, m.cardPadding), catalogue);
        section->setObjectName(QStringLiteral("sectionActivity"));
        column->addWidget(section);
    }

    // Peak times.
    if (const std::optional<BusiestSlot> busiest = busiestSlot(r.peakTimes)) {
        // Reached only when busiestSlot found a slot. The heatmap and this line therefore appear
        // together or not at all.
        auto* line = new QLabel(texts::loyaltyAnalyticsBusiest(texts, formatSlot(*busiest, locale, texts)));
        line->setObjectName(QStringLiteral("busiestNote"));
        line->setFont(merovinFont(MerovinFontRole::caption));
        line->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(m.grey).name()));
        auto* section = new AnalyticsSection(
            texts::loyaltyAnalyticsPeakTimes(texts),
            stacked({new PeakHeatmap(r.peakTimes, weekdayNames(locale)), line}, m.busiestGap), catalogue);
        section->setObjectName(QStringLiteral("sectionPeak"));
        column->addWidget(section);
    }

    // Plans.
    if (r.byPlan && !r.byPlan->isEmpty()) {
        QList<FunnelBars::Row> rows;
        for (const TemplatePlanCount& plan : *r.byPlan) {
            // The label is the plan's name, else its id, else a dash. A name that is present but
            // empty counts as a name.
            rows << FunnelBars::Row{plan.name.value_or(plan.id.value_or(QStringLiteral("—"))), plan.members};
        }
        auto* section =
            new AnalyticsSection(texts::membershipPlans(texts), new FunnelBars(rows, locale, false), catalogue);
        section->setObjectName(QStringLiteral("sectionPlans"));
        column->addWidget(section);
    }

    // Wallet.
    if (r.wallet) {
        const LoyaltyWallet& w = *r.wallet;
        auto c = [&locale](qint64 v) { return formatCount(static_cast<double>(v), locale); };
        // Passes of the `other` kind are added to Google Wallet, so google 12 and other 3 show as
        // 15. Unlike on the loyalty screen, there is no second row for added and removed passes.
        auto* section =
            new AnalyticsSection(texts::loyaltyAnalyticsWallet(texts),
                                 new FigureRow({{QStringLiteral("Apple Wallet"), c(w.apple)},
                                                {QStringLiteral("Google Wallet"), c(w.google + w.other)},
                                                {texts::loyaltyAnalyticsNotInWallet(texts), c(w.notInWallet)}}),
                                 catalogue);
        section->setObjectName(QStringLiteral("sectionWallet"));
        column->addWidget(section);
    }

    // Locations.
    if (r.locations.size() >= 2) {
        // Runs for two or more locations and compares their check-ins in the report's order, one
        // bar each.
        QList<FunnelBars::Row> rows;
        for (const TemplateLocationCount& location : r.locations) {
            rows << FunnelBars::Row{analyticsLocationLabel(location.name, location.id, texts), location.checkIns};
        }
        auto* section = new AnalyticsSection(texts::locations(texts), new FunnelBars(rows, locale, false), catalogue);
        section->setObjectName(QStringLiteral("sectionLocations"));
        column->addWidget(section);
    }
    // Handed over without a parent, so the caller becomes responsible for the widget and the tree
    // below it.
    return content;
}

} // namespace merovin
