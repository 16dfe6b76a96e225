#include "app/services/analytics/analytics_service.h"

#include "app/models/analytics/analytics_json.h"
#include "app/services/analytics/analytics_exception.h"
#include "app/utils/http_text.h"
#include "platform/http/url_path.h"

namespace merovin {

namespace {

std::optional<QString> errorText(const Json& object, const char* key)
{
    if (!object.contains(key) || object.at(key).is_null()) {
        return std::nullopt;
    }
    if (!object.at(key).is_string()) {
        throw AnalyticsFormatError(std::string("the error answer's ") + key + " is not a text");
    }
    return QString::fromStdString(object.at(key).get<std::string>());
}

} // namespace

QString AnalyticsService::requestPath(const QString& path, const QString& idsName, const QString& ids,
                                      LoyaltyRange range, const std::optional<QString>& timeZone)
{
    QueryItems items{{idsName, ids}, {QStringLiteral("range"), loyaltyRangeKey(range)}};
    if (timeZone && !timeZone->isEmpty() && *timeZone != QLatin1String("UTC")) {
        items.append({QStringLiteral("tz"), *timeZone});
    }
    return path + QLatin1Char('?') + QString::fromLatin1(encodeQuery(items));
}

Json AnalyticsService::answerObject(const HttpResponse& response)
{
    if (response.status == 404) {
        throw AnalyticsException(QStringLiteral("disabled"),
                                 QStringLiteral("Analytics is not enabled for this deployment"), 404);
    }
    const std::optional<Json> body = parseJson(utf8Body(response.body).toStdString());
    if (response.isSuccess()) {
        if (!body || !body->is_object()) {
            throw AnalyticsFormatError("the analytics answer is not a JSON object");
        }
        return *body;
    }
    std::optional<QString> code;
    std::optional<QString> error;
    if (body && body->is_object()) {
        code = errorText(*body, "code");
        error = errorText(*body, "error");
    }
    const QString status = QString::number(response.status);
    throw AnalyticsException(code.value_or(QStringLiteral("http_") + status),
                             error.value_or(QStringLiteral("Analytics request failed (") + status + QLatin1Char(')')),
                             response.status);
}

QCoro::Task<LoyaltyAnalytics> AnalyticsService::fetchLoyalty(LoyaltyRange range, QString templateId,
                                                             std::optional<QString> timeZone) const
{
    const QString path =
        requestPath(QStringLiteral("/analytics/loyalty"), QStringLiteral("templateId"), templateId, range, timeZone);
    QCoro::Task<HttpResponse> request = http_.get(path);
    const HttpResponse response = co_await std::move(request);
    const Json answer = answerObject(response);
    LoyaltyAnalytics report = LoyaltyAnalytics::fromJson(answer);
    co_return report;
}

QCoro::Task<TemplateAnalytics> AnalyticsService::fetchTemplate(LoyaltyRange range, QStringList templateIds,
                                                               std::optional<QString> timeZone) const
{
    const QString path = requestPath(QStringLiteral("/analytics/template"), QStringLiteral("templateIds"),
                                     templateIds.join(QLatin1Char(',')), range, timeZone);
    QCoro::Task<HttpResponse> request = http_.get(path);
    const HttpResponse response = co_await std::move(request);
    const Json answer = answerObject(response);
    TemplateAnalytics report = TemplateAnalytics::fromJson(answer);
    co_return report;
}

} // namespace merovin
