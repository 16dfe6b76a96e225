/*
 * Turns an analytics fetch into an optional report, for loyalty and template analytics alike. Each
 * load awaits the service and returns the report; a failure is written to the debug output and
 * becomes an empty result, so callers see an exception only when rethrowIfCancelled throws.
 */
#include "app/screens/analytics/analytics_load.h"

#include "app/log/log_categories.h"
#include "app/services/analytics/analytics_exception.h"
#include "platform/async/scope_link.h"

namespace merovin {

namespace {

QString failureText(const std::exception_ptr& failure)
{
    // Rethrowing lets the handlers sort the failure by type. They are tried in order, so an
    // AnalyticsException gives its own text() before the general what() is considered.
    try {
        std::rethrow_exception(failure);
    } catch (const AnalyticsException& error) {
        return error.text();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

QCoro::Task<std::optional<LoyaltyAnalytics>> loadLoyaltyReport(AnalyticsService service, LoyaltyRange range,
                                                               QString templateId, std::optional<QString> timeZone)
{
    try {
        QCoro::Task<LoyaltyAnalytics> fetch = service.fetchLoyalty(range, templateId, timeZone);
        LoyaltyAnalytics report = co_await std::move(fetch);
        co_return report;
    } catch (...) {
        // Has to come before the log and the empty result: a cancellation rethrown here leaves the
        // coroutine as an exception and is not logged as a failed load.
        rethrowIfCancelled();
        qCDebug(lcTemplates).noquote() << "LoyaltyAnalytics: load failed:" << failureText(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<TemplateAnalytics>> loadTemplateReport(AnalyticsService service, LoyaltyRange range,
                                                                 QStringList templateIds,
                                                                 std::optional<QString> timeZone)
{
    try {
        QCoro::Task<TemplateAnalytics> fetch = service.fetchTemplate(range, templateIds, timeZone);
        TemplateAnalytics report = co_await std::move(fetch);
        co_return report;
    } catch (...) {
        rethrowIfCancelled();
        qCDebug(lcTemplates).noquote() << "TemplateAnalytics: load failed:" << failureText(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace merovin
