#pragma once

#include "app/models/analytics/loyalty_analytics.h"
#include "app/models/analytics/template_analytics.h"
#include "app/services/analytics/analytics_report_cache.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <optional>

namespace merovin {

// The two analytics requests of the app REST API. Holds the signed-in user's client and, when given, the
// session's report cache: a report asked for again is answered from it at once and refreshed in the
// background. A refused request throws AnalyticsException, an unreadable answer AnalyticsFormatError;
// connection failures come from the client unchanged.
class AnalyticsService {
public:
    explicit AnalyticsService(AuthedHttp http, QPointer<AnalyticsReportCache> cache = nullptr)
        : http_(std::move(http)), cache_(std::move(cache))
    {
    }

    // GET /analytics/loyalty?templateId=&range=&tz=
    QCoro::Task<LoyaltyAnalytics> fetchLoyalty(LoyaltyRange range, QString templateId,
                                               std::optional<QString> timeZone) const;
    // GET /analytics/template?templateIds=a,b&range=&tz=
    QCoro::Task<TemplateAnalytics> fetchTemplate(LoyaltyRange range, QStringList templateIds,
                                                 std::optional<QString> timeZone) const;

    // The path with its query, the parameters in the order given; `tz` is left out for none, "" and "UTC".
    static QString requestPath(const QString& path, const QString& idsName, const QString& ids, LoyaltyRange range,
                               const std::optional<QString>& timeZone);
    // The answer's object on 2xx; throws on any other status or a body that is not an object.
    static Json answerObject(const HttpResponse& response);

    // The cache's key of a request path: the path and whose request it is.
    QString cacheKey(const QString& path) const;

private:
    AuthedHttp http_;
    QPointer<AnalyticsReportCache> cache_;
};

} // namespace merovin
