#pragma once

#include "app/models/analytics/loyalty_analytics.h"
#include "app/models/analytics/template_analytics.h"
#include "app/services/auth/authed_http.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace merovin {

// The two analytics requests of the app REST API. Holds the signed-in user's client and nothing else: no
// cache, no state between calls. A refused request throws AnalyticsException, an unreadable answer
// AnalyticsFormatError; connection failures come from the client unchanged.
class AnalyticsService {
public:
    explicit AnalyticsService(AuthedHttp http) : http_(std::move(http)) {}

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

private:
    AuthedHttp http_;
};

} // namespace merovin
