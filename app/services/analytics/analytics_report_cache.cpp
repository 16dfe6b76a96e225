/*
 * Keeps loyalty and template reports in two separate maps, so one key may hold a report of each
 * kind.
 */
#include "app/services/analytics/analytics_report_cache.h"

namespace merovin {

namespace {

template <typename Report>
std::optional<Report> found(const std::map<QString, Report>& reports, const QString& key)
{
    const auto entry = reports.find(key);
    if (entry == reports.end()) {
        return std::nullopt;
    }
    // Returned as a copy, so the caller's report is unaffected by a later keep() or clear().
    return entry->second;
}

} // namespace

std::optional<LoyaltyAnalytics> AnalyticsReportCache::loyalty(const QString& key) const
{
    return found(loyalty_, key);
}

std::optional<TemplateAnalytics> AnalyticsReportCache::templates(const QString& key) const
{
    return found(templates_, key);
}

void AnalyticsReportCache::keep(const QString& key, const LoyaltyAnalytics& report)
{
    // Plain insert would leave an existing report in place, and a refreshed one would be lost.
    loyalty_.insert_or_assign(key, report);
}

void AnalyticsReportCache::keep(const QString& key, const TemplateAnalytics& report)
{
    templates_.insert_or_assign(key, report);
}

void AnalyticsReportCache::clear()
{
    loyalty_.clear();
    templates_.clear();
}

} // namespace merovin
