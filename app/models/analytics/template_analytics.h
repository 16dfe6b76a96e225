#pragma once

#include "app/models/analytics/loyalty_analytics.h"

namespace merovin {

struct TemplateKpis {
    std::optional<LoyaltyKpi> members;
    std::optional<LoyaltyKpi> currentMemberships;
    std::optional<LoyaltyKpi> newMembers;
    std::optional<LoyaltyKpi> activeMembers;
    std::optional<LoyaltyKpi> checkIns;
    std::optional<LoyaltyKpi> rejected;
    std::optional<LoyaltyKpi> expiring7;
    std::optional<LoyaltyKpi> expiring30;

    bool operator==(const TemplateKpis&) const = default;
};

struct TemplateTrendBucket {
    QString t;
    qint64 checkIns = 0;
    qint64 newMembers = 0;

    bool operator==(const TemplateTrendBucket&) const = default;
};

struct TemplatePlanCount {
    std::optional<QString> id;
    std::optional<QString> name;
    qint64 members = 0;

    bool operator==(const TemplatePlanCount&) const = default;
};

struct TemplateLocationCount {
    QString id;
    std::optional<QString> name;
    qint64 checkIns = 0;

    bool operator==(const TemplateLocationCount&) const = default;
};

// The report of a set of templates that are not loyalty cards, over a range.
struct TemplateAnalytics {
    LoyaltyRange range = LoyaltyRange::d30;
    TemplateKpis kpis;
    bool locationScope = false;
    QList<TemplateTrendBucket> trend;
    QList<QList<int>> peakTimes;
    std::optional<QList<TemplatePlanCount>> byPlan;
    std::optional<LoyaltyWallet> wallet;
    QList<TemplateLocationCount> locations;

    bool operator==(const TemplateAnalytics&) const = default;
    // Lenient like the loyalty report, except that a `range.key` that is present and not text throws
    // AnalyticsFormatError; a number in a bucket's `t` or a location's `id` is kept as its text.
    static TemplateAnalytics fromJson(const Json& json);
};

} // namespace merovin
