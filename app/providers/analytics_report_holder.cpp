/*
 * Builds the holders that load the loyalty report of one template and the report over several.
 * Each holder keeps its own copy of the source and the ids, and its load() passes a range to a
 * coroutine here, which asks the source for a service and a time zone. Both are asked for again at
 * each load, so a changed sign-in takes effect at the next one.
 */
#include "app/providers/analytics_report_holder.h"

#include "app/services/analytics/analytics_service.h"
#include "platform/errors/error.h"

namespace merovin {

namespace {

AnalyticsService serviceOf(const AnalyticsReportSource& source)
{
    // An unset callback counts as no service, the same as one that returns none.
    std::optional<AnalyticsService> service = source.service ? source.service() : std::nullopt;
    if (!service) {
        throw Error({"analytics", "no-client"}, "no API client for the analytics");
    }
    return *service;
}

std::optional<QString> zoneOf(const AnalyticsReportSource& source)
{
    return source.timeZone ? source.timeZone() : std::nullopt;
}

QCoro::Task<LoyaltyAnalytics> fetchLoyalty(AnalyticsReportSource source, QString templateId, LoyaltyRange range)
{
    // Called inside the coroutine, so a missing service fails the returned task instead of
    // throwing at its caller. The local keeps the service alive across the co_await.
    const AnalyticsService service = serviceOf(source);
    QCoro::Task<LoyaltyAnalytics> fetch = service.fetchLoyalty(range, templateId, zoneOf(source));
    LoyaltyAnalytics report = co_await std::move(fetch);
    co_return report;
}

QCoro::Task<TemplateAnalytics> fetchTemplate(AnalyticsReportSource source, QStringList templateIds, LoyaltyRange range)
{
    const AnalyticsService service = serviceOf(source);
    QCoro::Task<TemplateAnalytics> fetch = service.fetchTemplate(range, templateIds, zoneOf(source));
    TemplateAnalytics report = co_await std::move(fetch);
    co_return report;
}

} // namespace

std::unique_ptr<LoyaltyReportHolder> loyaltyReportHolder(const AnalyticsReportSource& source, QString templateId)
{
    return std::make_unique<FinalHolder<LoyaltyReportHolder>>(
        [source, templateId](LoyaltyRange range) { return fetchLoyalty(source, templateId, range); });
}

std::unique_ptr<TemplateReportHolder> templateReportHolder(const AnalyticsReportSource& source, QStringList templateIds)
{
    return std::make_unique<FinalHolder<TemplateReportHolder>>(
        [source, templateIds](LoyaltyRange range) { return fetchTemplate(source, templateIds, range); });
}

} // namespace merovin
