/*
 * Turns one held loyalty report into a column of widgets: a KPI grid, an optional tracking note
 * and a run of sections. The activity and retention sections are drawn for any report, while the
 * others depend on what the report holds. The constructor sets the report holder, restores the
 * range, then refreshes and reloads, in that order. buildContent reads the report and the chosen
 * metric and builds a fresh tree, and pickMetric changes that metric and signals the change.
 * tileKeys and offeredMetrics decide which tiles and pills exist, and buildContent then reads
 * their values without testing again, so the two sides must stay in step.
 */
#include "app/screens/analytics/loyalty_analytics_screen.h"
#include "app/design/theme/merovin_palette.h"
#include "app/screens/analytics/analytics_location_label.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/number_format.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/screens/analytics/loyalty_member_list_screen.h"
#include "app/screens/analytics/loyalty_member_row.h"
#include "app/utils/analytics/analytics_format.h"
#include "app/widgets/analytics/action_row.h"
#include "app/widgets/analytics/analytics_card.h"
#include "app/widgets/analytics/analytics_pills.h"
#include "app/widgets/analytics/figure_row.h"
#include "app/widgets/analytics/funnel_bars.h"
#include "app/widgets/analytics/kpi_tile.h"
#include "app/widgets/analytics/peak_heatmap.h"
#include "app/widgets/analytics/segment_bar.h"
#include "app/widgets/analytics/trend_bars.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace merovin {

namespace {

// Shown for the median days between visits when the report has none, so that a missing figure is
// not read as zero.
const QString kDash = QStringLiteral("—");

// The switch has no default, so a compiler with switch warnings on can point out a new metric that
// lacks a case. The return after it covers values outside the enum and counts them as 0.
qint64 bucketValue(const LoyaltyTrendBucket& bucket, LoyaltyTrendMetric metric)
{
    switch (metric) {
    case LoyaltyTrendMetric::visits:
        return bucket.visits;
    case LoyaltyTrendMetric::newMembers:
        return bucket.newMembers;
    case LoyaltyTrendMetric::stamps:
        return bucket.stampsAdded;
    case LoyaltyTrendMetric::redeemed:
        return bucket.rewardsRedeemed;
    case LoyaltyTrendMetric::points:
        return bucket.pointsEarned;
    }
    return 0;
}

// A new metric needs a case here as well as in bucketValue, otherwise its pill has an empty label
// and its bars are all zero.
QString metricLabel(LoyaltyTrendMetric metric, const AppLocalizations& texts)
{
    switch (metric) {
    case LoyaltyTrendMetric::visits:
        return texts::loyaltyAnalyticsVisits(texts);
    case LoyaltyTrendMetric::newMembers:
        return texts::loyaltyAnalyticsNewMembers(texts);
    case LoyaltyTrendMetric::stamps:
        return texts::stamps(texts);
    case LoyaltyTrendMetric::redeemed:
        return texts::loyaltyAnalyticsRedeemed(texts);
    case LoyaltyTrendMetric::points:
        return texts::points(texts);
    }
    return {};
}

// One value per bucket, in the report's order, so the result matches index by index the day labels
// that buildContent takes from the same buckets. An empty trend gives an empty list.
QList<qint64> series(const LoyaltyAnalytics& report, LoyaltyTrendMetric metric)
{
    QList<qint64> values;
    for (const LoyaltyTrendBucket& bucket : report.trend) {
        values << bucketValue(bucket, metric);
    }
    return values;
}

// The box starts without a parent and addWidget makes it the parent of each part, so a part
// belongs to one stack and is deleted with it.
QWidget* stack(const QList<QWidget*>& parts, int spacing)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    // A layout set on a widget otherwise takes default margins from the style, which would indent
    // the parts against the rest of the column.
    column->setContentsMargins(QMargins());
    column->setSpacing(spacing);
    for (QWidget* part : parts) {
        column->addWidget(part);
    }
    return box;
}

QLabel* note(const QString& text, QRgb colour, const QString& objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setFont(merovinFont(MerovinFontRole::caption));
    // name() gives the colour as #rrggbb and drops the alpha, so 0x80FFFFFF is drawn as opaque
    // #ffffff.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colour).name()));
    // A long translation continues on further lines instead of forcing the column wider.
    label->setWordWrap(true);
    return label;
}

// Keeps "no trend" apart from "a trend of zeros": without buckets the tile gets no series at all,
// while three buckets of 0 give the list 0, 0, 0.
std::optional<QList<qint64>> sparkOf(const LoyaltyAnalytics& report, LoyaltyTrendMetric metric)
{
    if (report.trend.isEmpty()) {
        return std::nullopt;
    }
    return series(report, metric);
}

QStringList weekdaysOf(const QString& locale)
{
    return weekdayNames(locale);
}

} // namespace

LoyaltyAnalyticsScreen::LoyaltyAnalyticsScreen(QString templateId, AnalyticsScreenServices services, QWidget* parent)
    : HeldReportScreen(std::move(services), parent), templateId_(std::move(templateId))
{
    setObjectName(QStringLiteral("loyaltyAnalyticsScreen"));
    // The constructor's parameter hides the accessor of the same name and has already been moved
    // into the base, so the services are read back through this->services(). The id is taken from
    // templateId_ for the same reason.
    holdReports(loyaltyReportHolder(this->services().reports, templateId_));
    // By now the base is complete and templateId_ and metric_ are initialised, so a virtual call
    // to buildContent reaches this class. From the base constructor it would not.
    restoreRange();
    refreshNow();
    reload();
}

// Stores the choice without checking that the current report offers it; that check happens in
// buildContent when the chart is drawn.
void LoyaltyAnalyticsScreen::pickMetric(LoyaltyTrendMetric metric)
{
    metric_ = metric;
    contentChanged();
}

// Visits is part of any result, and buildContent relies on that for its fallback. A report with
// points but no stamps gives visits, newMembers and points; one with both gives all five metrics.
QList<LoyaltyTrendMetric> LoyaltyAnalyticsScreen::offeredMetrics(const LoyaltyAnalytics& report)
{
    QList<LoyaltyTrendMetric> metrics{LoyaltyTrendMetric::visits, LoyaltyTrendMetric::newMembers};
    if (report.stamps) {
        metrics << LoyaltyTrendMetric::stamps << LoyaltyTrendMetric::redeemed;
    }
    if (report.points) {
        metrics << LoyaltyTrendMetric::points;
    }
    return metrics;
}

QStringList LoyaltyAnalyticsScreen::tileKeys(const LoyaltyAnalytics& report)
{
    const LoyaltyKpis& k = report.kpis;
    QStringList keys;
    // The table points at the report's own optionals instead of copying them, so it is valid only
    // as long as the report is. The order of the entries is the order of the tiles.
    const std::pair<const std::optional<LoyaltyKpi>*, const char*> ordered[] = {
        {&k.activeMembers, "activeMembers"},     {&k.visits, "visits"},
        {&k.newMembers, "newMembers"},           {&k.returningRate, "returningRate"},
        {&k.rewardsRedeemed, "rewardsRedeemed"}, {&k.stampsAdded, "stampsAdded"},
        {&k.pointsEarned, "pointsEarned"}};
    for (const auto& [kpi, key] : ordered) {
        // Tests whether the KPI is there, not what it holds: a KPI whose value is zero or missing
        // still gets its tile.
        if (kpi->has_value()) {
            keys << QString::fromLatin1(key);
        }
    }
    // Members fills up an odd count: after five tiles it becomes the sixth, after six it is left
    // out. Since 0 is even, a report whose only KPI is members gives no tiles.
    if (k.members && keys.size() % 2 == 1) {
        keys << QStringLiteral("members");
    }
    return keys;
}

// The returned widget has no parent, so the caller takes it over. The sections are added in the
// order in which they appear on the screen.
QWidget* LoyaltyAnalyticsScreen::buildContent(const AppLocalizations& texts, const QString& locale)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    // Read without a test, so a report must be held before this is called. The reference is good
    // only while report_ stays unchanged, so a closure that outlives this call has to copy what it
    // needs, as the list openers below do.
    const LoyaltyAnalytics& r = *report_;
    // Two language tags are in use: `locale` formats numbers and dates, while this one belongs to
    // the text catalogue and goes to the sections.
    const QString catalogue = texts::localeName(texts);
    const QString pp = texts::loyaltyAnalyticsPercentPoints(texts);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(QMargins());
    column->setSpacing(0);

    // KPI grid.
    QList<QWidget*> tiles;
    // tileKeys lists a key only when its KPI is present, so the branches below dereference without
    // asking. A key added there without a branch here would end in the last else and be drawn as
    // members, which may be absent.
    for (const QString& key : tileKeys(r)) {
        const LoyaltyKpis& k = r.kpis;
        // Appends one count tile. `kpi` must be present, though the value inside it may be missing
        // and is passed on as it is. `spark` names the trend to draw, or is empty for a figure
        // that has none.
        auto count = [&](const QString& label, const std::optional<LoyaltyKpi>& kpi,
                         std::optional<LoyaltyTrendMetric> spark) {
            // The previous value comes before the current one. The first argument is false for
            // counts and true for the returning rate below.
            const std::optional<KpiDelta> change = kpiDelta(false, locale, pp, kpi->previous, kpi->value);
            tiles << new KpiTile(label, formatCount(kpi->value, locale), change,
                                 spark ? sparkOf(r, *spark) : std::nullopt);
        };
        if (key == QLatin1String("activeMembers")) {
            count(texts::loyaltyAnalyticsActiveMembers(texts), k.activeMembers, std::nullopt);
        } else if (key == QLatin1String("visits")) {
            count(texts::loyaltyAnalyticsVisits(texts), k.visits, LoyaltyTrendMetric::visits);
        } else if (key == QLatin1String("newMembers")) {
            count(texts::loyaltyAnalyticsNewMembers(texts), k.newMembers, LoyaltyTrendMetric::newMembers);
        } else if (key == QLatin1String("returningRate")) {
            // Does not go through `count` because the figure is a percentage, its change is worked
            // out with the other flag and no trend metric matches it.
            tiles << new KpiTile(texts::loyaltyAnalyticsReturning(texts), formatPercent(k.returningRate->value, locale),
                                 kpiDelta(true, locale, pp, k.returningRate->previous, k.returningRate->value),
                                 std::nullopt);
        } else if (key == QLatin1String("rewardsRedeemed")) {
            count(texts::loyaltyAnalyticsRewardsRedeemed(texts), k.rewardsRedeemed, LoyaltyTrendMetric::redeemed);
        } else if (key == QLatin1String("stampsAdded")) {
            count(texts::stamps(texts), k.stampsAdded, LoyaltyTrendMetric::stamps);
        } else if (key == QLatin1String("pointsEarned")) {
            count(texts::loyaltyAnalyticsPointsEarned(texts), k.pointsEarned, LoyaltyTrendMetric::points);
        } else {
            // The filler tile has neither a change nor a trend.
            tiles << new KpiTile(texts::members(texts), formatCount(k.members->value, locale), std::nullopt,
                                 std::nullopt);
        }
    }
    column->addWidget(new KpiGrid(tiles));

    // Both parts are needed: a report without stamps shows no note even when partialSince is set.
    if (r.partialSince && r.stamps) {
        // The column's own spacing is 0, so the gap above the note has to be added by hand.
        column->addSpacing(m.noteGap);
        column->addWidget(note(texts::loyaltyAnalyticsTrackedSince(texts, formatDay(*r.partialSince, locale)), m.muted,
                               QStringLiteral("trackingNote")));
    }

    // The closures below hold copies of these two functions and not `this`, so running them does
    // not go through the screen that built the rows.
    const std::function<void(const QString&)> openMember = services().openMember;
    const std::function<void(QWidget*)> push = services().push;
    // Gives an empty function when there are no members to list or no way to push a page; the row
    // then still shows its figure. Otherwise the members are copied into the closure, so the page
    // lists those of the report that built the row, even if another report has replaced it by the
    // time of the tap.
    auto listOpener = [push, openMember, cardSize = r.cardSize](const QString& title,
                                                                const QList<LoyaltyMemberSummary>& members) {
        std::function<void()> open;
        if (!members.isEmpty() && push) {
            open = [push, openMember, cardSize, title, members] {
                // A new page is made on each tap. Its back function is left empty, which makes the
                // page look for the navigator above it by itself.
                push(new LoyaltyMemberListScreen(title, members, cardSize, openMember, {}));
            };
        }
        return open;
    };

    // Act on.
    if (!r.locationScope) {
        // The section depends on the location scope alone, while its rows have conditions of their
        // own.
        QList<QWidget*> rows;
        // The order of the tests matters, as the figure can be read only once `rewards` is known
        // to be present. Without `lists` the opener gets an empty list, so the count is shown with
        // no page behind it.
        if (r.stamps && r.rewards && r.rewards->readyToRedeem) {
            const QString title = texts::loyaltyAnalyticsReadyToRedeem(texts);
            rows << new ActionRow(MerovinIcon::outlined(QStringLiteral("card_giftcard")), title, std::nullopt,
                                  formatCount(r.rewards->readyToRedeem, locale),
                                  listOpener(title, r.lists ? r.lists->readyToRedeem : QList<LoyaltyMemberSummary>{}));
            // last() is the row just appended, so this has to come before anything else is added.
            // The property names the row independently of the language of its title.
            rows.last()->setProperty("row", QStringLiteral("ready"));
        }
        if (r.stamps && r.rewards && r.rewards->nearReward) {
            const QString title = texts::loyaltyAnalyticsNearReward(texts);
            rows << new ActionRow(MerovinIcon::outlined(QStringLiteral("hourglass_bottom")), title, std::nullopt,
                                  formatCount(r.rewards->nearReward, locale),
                                  listOpener(title, r.lists ? r.lists->nearReward : QList<LoyaltyMemberSummary>{}));
            rows.last()->setProperty("row", QStringLiteral("near"));
        }
        // Needs segments but not stamps, so a card that only collects points gets this row too.
        if (r.segments) {
            const QString title = texts::loyaltyAnalyticsAtRisk(texts);
            rows << new ActionRow(MerovinIcon::outlined(QStringLiteral("trending_down")), title,
                                  texts::loyaltyAnalyticsAtRiskAfter(texts, r.segments->atRiskAfterDays),
                                  formatCount(static_cast<double>(r.segments->atRisk), locale),
                                  listOpener(title, r.lists ? r.lists->atRisk : QList<LoyaltyMemberSummary>{}));
            rows.last()->setProperty("row", QStringLiteral("atRisk"));
        }
        auto* section = new AnalyticsSection(texts::loyaltyAnalyticsNeedsAttention(texts), stack(rows, 0), catalogue);
        section->setObjectName(QStringLiteral("sectionActOn"));
        column->addWidget(section);
    }

    // Activity.
    {
        const QList<LoyaltyTrendMetric> offered = offeredMetrics(r);
        // metric_ may name something this report lacks. After points was picked, a report without
        // points draws visits, but metric_ is left alone, so points comes back with the next
        // report that offers it.
        const LoyaltyTrendMetric shown = offered.contains(metric_) ? metric_ : LoyaltyTrendMetric::visits;
        // A QPointer turns null when the screen is destroyed, so a tap that arrives afterwards
        // does nothing instead of calling into a deleted object.
        QPointer<LoyaltyAnalyticsScreen> self(this);
        QWidget* pills = analyticsPills<LoyaltyTrendMetric>(
            offered, shown, [&texts](const LoyaltyTrendMetric& metric) { return metricLabel(metric, texts); },
            [self](const LoyaltyTrendMetric& metric) {
                if (self) {
                    self->pickMetric(metric);
                }
            });
        pills->setObjectName(QStringLiteral("metricPills"));
        // Taken from the same buckets, in the same order, as series() reads below, which keeps
        // each label under its own bar.
        QStringList times;
        for (const LoyaltyTrendBucket& bucket : r.trend) {
            times << bucket.t;
        }
        auto* section = new AnalyticsSection(
            texts::loyaltyAnalyticsActivity(texts),
            stack({pills, new TrendBars(dayLabels(times, locale), series(r, shown), locale)}, m.cardPadding),
            catalogue);
        section->setObjectName(QStringLiteral("sectionActivity"));
        column->addWidget(section);
    }

    // Peak times.
    if (const std::optional<BusiestSlot> busiest = busiestSlot(r.peakTimes); !r.peakTimes.isEmpty() && busiest) {
        // The heatmap has entries and a busiest slot was found, so *busiest can be read. When no
        // slot is found the heatmap is left out together with the note.
        auto* section =
            new AnalyticsSection(texts::loyaltyAnalyticsPeakTimes(texts),
                                 stack({new PeakHeatmap(r.peakTimes, weekdaysOf(locale)),
                                        note(texts::loyaltyAnalyticsBusiest(texts, formatSlot(*busiest, locale, texts)),
                                             m.grey, QStringLiteral("busiestNote"))},
                                       m.busiestGap),
                                 catalogue);
        section->setObjectName(QStringLiteral("sectionPeak"));
        column->addWidget(section);
    }

    // New members' journey.
    if (r.funnel && r.funnel->joined > 0) {
        // The steps are in journey order, and the condition above ensures that the first count is
        // over zero.
        QList<FunnelBars::Row> rows{{texts::loyaltyAnalyticsJoined(texts), r.funnel->joined},
                                    {texts::loyaltyAnalyticsInWallet(texts), r.funnel->inWallet},
                                    {texts::loyaltyAnalyticsCameBack(texts), r.funnel->cameBack}};
        // Adds the two reward steps, which makes five bars instead of three.
        if (r.funnel->rewardSteps) {
            rows << FunnelBars::Row{texts::loyaltyAnalyticsEarnedReward(texts), r.funnel->earnedReward}
                 << FunnelBars::Row{texts::loyaltyAnalyticsRedeemedReward(texts), r.funnel->redeemedReward};
        }
        auto* section =
            new AnalyticsSection(texts::loyaltyAnalyticsJourney(texts), new FunnelBars(rows, locale, true), catalogue);
        section->setObjectName(QStringLiteral("sectionJourney"));
        column->addWidget(section);
    }

    // Wallet.
    if (r.wallet) {
        const LoyaltyWallet& w = *r.wallet;
        // The cast to double keeps whole counts exact up to 2^53.
        auto c = [&locale](qint64 v) { return formatCount(static_cast<double>(v), locale); };
        // Passes of the `other` kind are counted with Google Wallet, so google 40 and other 2 show
        // as 42 and none is dropped. The second row ends in an empty pair, which gives both rows
        // three entries.
        auto* section =
            new AnalyticsSection(texts::loyaltyAnalyticsWallet(texts),
                                 stack({new FigureRow({{QStringLiteral("Apple Wallet"), c(w.apple)},
                                                       {QStringLiteral("Google Wallet"), c(w.google + w.other)},
                                                       {texts::loyaltyAnalyticsNotInWallet(texts), c(w.notInWallet)}}),
                                        analyticsHairline(),
                                        new FigureRow({{texts::loyaltyAnalyticsAdded(texts), c(w.installs)},
                                                       {texts::loyaltyAnalyticsRemoved(texts), c(w.removals)},
                                                       {QString(), QString()}})},
                                       m.cardPadding),
                                 catalogue);
        section->setObjectName(QStringLiteral("sectionWallet"));
        column->addWidget(section);
    }

    // Rewards.
    if (r.rewards && (r.stamps || r.points)) {
        // The condition requires stamps or points, so at least one row follows and the section is
        // not empty.
        const LoyaltyRewards& w = *r.rewards;
        QList<QWidget*> parts;
        if (r.stamps) {
            // The waiting figure is the same readyToRedeem that the act-on row shows, so the two
            // agree when both are drawn.
            parts << new FigureRow({{texts::loyaltyAnalyticsEarned(texts), formatCount(w.rewardsEarned, locale)},
                                    {texts::loyaltyAnalyticsRedeemed(texts), formatCount(w.rewardsRedeemed, locale)},
                                    {texts::loyaltyAnalyticsWaiting(texts), formatCount(w.readyToRedeem, locale)}});
            // Set before the hairline is appended, because last() would then be the hairline.
            parts.last()->setProperty("row", QStringLiteral("stamps"));
        }
        // The line separates two rows, so it is drawn only when both are there.
        if (r.stamps && r.points) {
            parts << analyticsHairline();
        }
        if (r.points) {
            parts << new FigureRow(
                {{texts::loyaltyAnalyticsPointsEarned(texts), formatCount(w.pointsEarned, locale)},
                 {texts::loyaltyAnalyticsSpent(texts), formatCount(w.pointsSpent, locale)},
                 {texts::loyaltyAnalyticsOutstanding(texts), formatCount(w.pointsOutstanding, locale)}});
            parts.last()->setProperty("row", QStringLiteral("points"));
        }
        auto* section =
            new AnalyticsSection(texts::loyaltyAnalyticsRewards(texts), stack(parts, m.cardPadding), catalogue);
        section->setObjectName(QStringLiteral("sectionRewards"));
        column->addWidget(section);
    }

    // Retention.
    {
        // Rounded to whole days with halves going up: a median of 6.5 shows 7 and 0.4 shows 0.
        const QString days =
            r.medianDaysBetweenVisits ? formatDecimalNumber(std::round(*r.medianDaysBetweenVisits), locale) : kDash;
        // The returning rate here is the report's own field, not the KPI of that name which feeds
        // the tile.
        QList<QWidget*> parts{
            new FigureRow({{texts::loyaltyAnalyticsReturning(texts), formatPercent(r.returningRate, locale)},
                           {texts::loyaltyAnalyticsCameBack(texts), formatPercent(r.cameBackRate, locale)},
                           {texts::loyaltyAnalyticsDaysBetween(texts), days}})};
        if (r.segments) {
            const LoyaltySegments& s = *r.segments;
            // With all six counts at zero there is nothing to share out, so the line and the bar
            // are both left out. A segment added to the bar must be added to this sum too, or a
            // report with members in that segment alone would show no bar.
            if (s.newMembers + s.regular + s.vip + s.occasional + s.atRisk + s.lost > 0) {
                parts << analyticsHairline()
                      << new SegmentBar(
                             {{QColor::fromRgba(palette::kWarmRed), texts::loyaltyAnalyticsSegmentVip(texts), s.vip},
                              {QColor::fromRgba(palette::kAccent), texts::loyaltyAnalyticsSegmentRegular(texts),
                               s.regular},
                              {QColor::fromRgba(0xFFFFD19A), texts::loyaltyAnalyticsSegmentNew(texts), s.newMembers},
                              {QColor::fromRgba(palette::kStrongLine), texts::loyaltyAnalyticsSegmentOccasional(texts),
                               s.occasional},
                              {QColor::fromRgba(palette::kWarning), texts::loyaltyAnalyticsAtRisk(texts), s.atRisk},
                              {QColor::fromRgba(palette::kMuted), texts::loyaltyAnalyticsSegmentLost(texts), s.lost}},
                             locale);
            }
        }
        auto* section =
            new AnalyticsSection(texts::loyaltyAnalyticsRetention(texts), stack(parts, m.cardPadding), catalogue);
        section->setObjectName(QStringLiteral("sectionRetention"));
        column->addWidget(section);
    }

    // Most loyal.
    if (r.topMembers && !r.topMembers->isEmpty()) {
        QList<QWidget*> rows;
        for (int i = 0; i < r.topMembers->size(); ++i) {
            const LoyaltyMemberSummary& member = r.topMembers->at(i);
            // The rank is the position in the list, so the list has to arrive already sorted.
            // Visits in the range win over the total: 3 in the range out of 12 shows 3, a range
            // count of 0 shows 0, and without a range count it shows 12.
            rows << new LoyaltyMemberRow(
                member, i + 1, r.cardSize,
                texts::loyaltyAnalyticsVisitCount(texts, member.visitsInRange.value_or(member.visits)), texts,
                openMember);
        }
        auto* section = new AnalyticsSection(texts::loyaltyAnalyticsTopMembers(texts), stack(rows, 0), catalogue);
        section->setObjectName(QStringLiteral("sectionTopMembers"));
        column->addWidget(section);
    }

    // Locations.
    if (r.locations.size() >= 2) {
        // Reached with two or more locations, as a single bar would have nothing to be compared
        // with.
        QList<FunnelBars::Row> rows;
        for (const LoyaltyLocation& location : r.locations) {
            rows << FunnelBars::Row{analyticsLocationLabel(location.name, location.id, texts), location.visits};
        }
        auto* section = new AnalyticsSection(texts::locations(texts), new FunnelBars(rows, locale, false), catalogue);
        section->setObjectName(QStringLiteral("sectionLocations"));
        column->addWidget(section);
    }
    return content;
}

} // namespace merovin
