/*
 * Reads a TemplateAnalytics from JSON, borrowing LoyaltyKpi and LoyaltyWallet from the loyalty
 * report and using the lenient analytics_json reads for the rest. The range key is checked first,
 * before any figure is read.
 */
#include "app/models/analytics/template_analytics.h"

#include "app/models/analytics/analytics_json.h"
#include "platform/json/json.h"

namespace merovin {

using namespace analytics_json;

TemplateAnalytics TemplateAnalytics::fromJson(const Json& json)
{
    TemplateAnalytics report;
    const Json range = map(json, "range");
    // `map` gives an object even when `range` is missing, so `contains` and `at` can be used here.
    // An absent or null key passes and ends as d30, as does an unknown text such as "14d"; the
    // number 30 throws.
    if (range.contains("key") && !range.at("key").is_null() && !range.at("key").is_string()) {
        throw AnalyticsFormatError("range.key is not a text");
    }
    report.range = loyaltyRangeFromKey(text(range, "key"));

    const Json kpis = map(json, "kpis");
    report.kpis.members = LoyaltyKpi::fromJson(kpis, "members");
    report.kpis.currentMemberships = LoyaltyKpi::fromJson(kpis, "currentMemberships");
    report.kpis.newMembers = LoyaltyKpi::fromJson(kpis, "newMembers");
    report.kpis.activeMembers = LoyaltyKpi::fromJson(kpis, "activeMembers");
    report.kpis.checkIns = LoyaltyKpi::fromJson(kpis, "checkIns");
    report.kpis.rejected = LoyaltyKpi::fromJson(kpis, "rejected");
    report.kpis.expiring7 = LoyaltyKpi::fromJson(kpis, "expiring7");
    report.kpis.expiring30 = LoyaltyKpi::fromJson(kpis, "expiring30");

    report.locationScope = json.is_object() && json.contains("scope") && json.at("scope") == "location";
    for (const Json& bucket : maps(map(json, "trend"), "buckets")) {
        report.trend.append(
            TemplateTrendBucket{anyText(bucket, "t"), integer(bucket, "checkIns"), integer(bucket, "newMembers")});
    }
    report.peakTimes = grid(json, "peakTimes");
    // Stays unset without a `byPlan` array; [] gives an empty list instead.
    if (json.is_object() && json.contains("byPlan") && json.at("byPlan").is_array()) {
        QList<TemplatePlanCount> plans;
        for (const Json& plan : maps(json, "byPlan")) {
            // A plan without an id or name is kept with none in its place; `maps` has already
            // dropped empty objects.
            plans.append(TemplatePlanCount{text(plan, "id"), text(plan, "name"), integer(plan, "members")});
        }
        report.byPlan = plans;
    }
    report.wallet = LoyaltyWallet::fromJson(json, "wallet");
    for (const Json& location : maps(json, "locations")) {
        report.locations.append(
            TemplateLocationCount{anyText(location, "id"), text(location, "name"), integer(location, "checkIns")});
    }
    return report;
}

} // namespace merovin
