/*
 * Wires the analytics screens to the signed-in user, the stored date range and the device's time
 * zone. The service factory checks the session at the moment of a load and hands each new service
 * the same report cache, so reports can be shared between pages of one run. Range reads go
 * straight to the preferences, while writes run as a task whose failure is only logged.
 */
#include "app/main/analytics_screens.h"

#include "app/log/log_categories.h"
#include "app/models/analytics/loyalty_range.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/global_template_provider.h"
#include "app/screens/analytics/desktop_analytics_screen.h"
#include "app/services/analytics/analytics_service.h"
#include "app/utils/analytics/device_time_zone.h"
#include "platform/async/task_scope.h"
#include "platform/prefs/preferences.h"

#include <QPointer>

namespace merovin {

namespace {

// Both parameters are taken by value: the coroutine can be suspended after its caller has
// returned, and references could then dangle.
QCoro::Task<> writeRange(std::shared_ptr<Preferences> store, QString key)
{
    try {
        co_await store->setString(QString::fromLatin1(kLoyaltyAnalyticsRangePreference), key);
    } catch (const std::exception& error) {
        qCDebug(lcTemplates).noquote() << "analytics range not stored:" << error.what();
    }
}

} // namespace

AnalyticsScreenServices analyticsScreenServices(AppContext* context)
{
    AnalyticsScreenServices services;
    QPointer<AppContext> guard(context);
    // One cache of reports for the run, kept by the context.
    QPointer<AnalyticsReportCache> cache;
    if (context != nullptr) {
        // The object name is the key that lets a second call find the cache made by the first, so
        // it must match the name set below. The context is the cache's parent and deletes it.
        cache = context->findChild<AnalyticsReportCache*>(QStringLiteral("analyticsReportCache"),
                                                          Qt::FindDirectChildrenOnly);
        if (!cache) {
            cache = new AnalyticsReportCache(context);
            cache->setObjectName(QStringLiteral("analyticsReportCache"));
        }
    }
    // A user who signs in or out after the page was built is seen at the next call. An empty
    // result stands for a missing user or a missing client, told apart only in the log.
    services.reports.service = [guard, cache]() -> std::optional<AnalyticsService> {
        SignInState* user = guard ? guard->signIn() : nullptr;
        if (user == nullptr) {
            qCWarning(lcTemplates) << "Analytics: not loaded: no signed-in user";
            return std::nullopt;
        }
        std::optional<AuthedHttp> http = user->authedHttp();
        if (!http) {
            // The owner's requests go with the account's API key, a team member's with the acting account.
            qCWarning(lcTemplates) << "Analytics: not loaded: the account has no API key and no acting account";
            return std::nullopt;
        }
        return AnalyticsService(*http, cache);
    };
    // Without a context this stays null: reading gives no range and writing does nothing.
    std::shared_ptr<Preferences> preferences = context ? context->preferences : nullptr;
    services.readRange = [preferences]() -> std::optional<QString> {
        return preferences ? preferences->getString(QString::fromLatin1(kLoyaltyAnalyticsRangePreference))
                           : std::nullopt;
    };
    services.writeRange = [preferences](const QString& key) {
        if (preferences) {
            TaskScope::application().start([preferences, key] { return writeRange(preferences, key); });
        }
    };
    services.reports.timeZone = [] { return deviceTimeZoneName(); };
    return services;
}

QWidget* desktopAnalyticsPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new DesktopAnalyticsScreen(request.context->templateSelection(), request.context->templates(),
                                      analyticsScreenServices(request.context));
}

} // namespace merovin
