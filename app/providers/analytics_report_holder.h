#pragma once

#include "app/models/analytics/loyalty_analytics.h"
#include "app/models/analytics/loyalty_range.h"
#include "app/models/analytics/template_analytics.h"
#include "app/providers/one_shot_holder.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace merovin {

class AnalyticsService;

// Where the analytics reports load from: a new service for the signed-in user's REST client at each load
// (none fails the load) and the local zone's name (none when unknown).
struct AnalyticsReportSource {
    std::function<std::optional<AnalyticsService>()> service;
    std::function<std::optional<QString>()> timeZone;
};

// One analytics report, loaded for the range of the last load(); a load supersedes the one under way, and a
// failed load keeps the report it had. UI thread.
template <typename Report>
class AnalyticsReportHolder : public OneShotHolderOf<Report> {
public:
    // The request of a range.
    using Fetch = std::function<QCoro::Task<Report>(LoyaltyRange range)>;

    // Loads the report of `range`.
    void load(LoyaltyRange range)
    {
        range_ = range;
        this->reload();
    }

protected:
    // Made as a FinalHolder.
    AnalyticsReportHolder(Fetch fetch, QObject* parent = nullptr)
        : OneShotHolderOf<Report>(
              QStringLiteral("AnalyticsReportHolder"), [this] { return fetch_(range_); }, parent),
          fetch_(std::move(fetch))
    {
    }

private:
    Fetch fetch_;
    LoyaltyRange range_ = LoyaltyRange::d30;
};

using LoyaltyReportHolder = AnalyticsReportHolder<LoyaltyAnalytics>;
using TemplateReportHolder = AnalyticsReportHolder<TemplateAnalytics>;

// The holder of one template's loyalty report, and of the report over several templates; nothing loads
// before the first load().
std::unique_ptr<LoyaltyReportHolder> loyaltyReportHolder(const AnalyticsReportSource& source, QString templateId);
std::unique_ptr<TemplateReportHolder> templateReportHolder(const AnalyticsReportSource& source,
                                                           QStringList templateIds);

} // namespace merovin
