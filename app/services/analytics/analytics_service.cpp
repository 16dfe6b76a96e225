/*
 * Fetches loyalty and template reports over authenticated HTTP and serves them from the cache
 * first. Each public fetch builds the request path, derives a cache key from it and hands both to
 * cachedReport(), which returns a kept report at once and refreshes it in the background, or else
 * fetches one and keeps it. Fetched answers pass through answerObject(), which yields a JSON
 * object or throws, so a refused answer never replaces a kept report.
 */
#include "app/services/analytics/analytics_service.h"

#include "app/log/log_categories.h"
#include "app/models/analytics/analytics_json.h"
#include "app/services/analytics/analytics_exception.h"
#include "app/utils/http_text.h"
#include "platform/async/scope_link.h"
#include "platform/http/url_path.h"
#include "platform/json/json.h"

#include <QCryptographicHash>

namespace merovin {

namespace {

// A missing key and a null both give none, so the caller's default applies; another type, as in
// {"code": 5}, throws a format error.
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

// The parameters are taken by value so that the coroutine owns them across its suspension; a
// reference could dangle by the time the answer arrives.
template <typename Report>
QCoro::Task<Report> fetchReport(AuthedHttp http, QString path)
{
    QCoro::Task<HttpResponse> request = http.get(path);
    const HttpResponse response = co_await std::move(request);
    const Json answer = AnalyticsService::answerObject(response);
    Report report = Report::fromJson(answer);
    co_return report;
}

// A kept report fetched again; a failure leaves the kept one.
template <typename Report>
QCoro::Task<> refreshReport(AuthedHttp http, QString path, QString key, QPointer<AnalyticsReportCache> cache)
{
    try {
        QCoro::Task<Report> fetch = fetchReport<Report>(http, path);
        const Report report = co_await std::move(fetch);
        // The pointer is tested after the wait, because the cache may have gone while the request
        // was under way.
        if (cache) {
            cache->keep(key, report);
        }
    } catch (const std::exception&) {
        qCDebug(lcTemplates) << "Analytics: background refresh failed; the kept report stays";
    }
}

// Specialised for each report type because the cache's getters differ in name, while keep() is
// overloaded on the report.
template <typename Report>
std::optional<Report> keptReport(const AnalyticsReportCache& cache, const QString& key);

template <>
std::optional<LoyaltyAnalytics> keptReport(const AnalyticsReportCache& cache, const QString& key)
{
    return cache.loyalty(key);
}

template <>
std::optional<TemplateAnalytics> keptReport(const AnalyticsReportCache& cache, const QString& key)
{
    return cache.templates(key);
}

// The kept report at once (refreshed in the background), else the fetched one, kept.
template <typename Report>
QCoro::Task<Report> cachedReport(AuthedHttp http, QString path, QString key, QPointer<AnalyticsReportCache> cache)
{
    std::optional<Report> kept;
    if (cache) {
        kept = keptReport<Report>(*cache, key);
    }
    // A kept report implies a live cache, and nothing suspends in between, so the cache is used
    // here without another test. The lambda copies what it needs, since the refresh can outlast
    // this call.
    if (kept) {
        cache->refresh(key, [http, path, key, cache] { return refreshReport<Report>(http, path, key, cache); });
        Report report = *kept;
        co_return report;
    }
    QCoro::Task<Report> fetch = fetchReport<Report>(http, path);
    Report report = co_await std::move(fetch);
    if (cache) {
        cache->keep(key, report);
    }
    co_return report;
}

} // namespace

QString AnalyticsService::cacheKey(const QString& path) const
{
    // The API key only as its digest: the key names who asks, and is never kept in the clear.
    const QByteArray who = http_.apiKey()
                               ? QCryptographicHash::hash(http_.apiKey()->toUtf8(), QCryptographicHash::Sha256).toHex()
                               : QByteArray();
    // A missing account or API key leaves its place empty but keeps both bars: account acc1
    // without an API key gives "acc1||" followed by the path.
    return http_.accountId().value_or(QString()) + QLatin1Char('|') + QString::fromLatin1(who) + QLatin1Char('|') +
           path;
}

QString AnalyticsService::requestPath(const QString& path, const QString& idsName, const QString& ids,
                                      LoyaltyRange range, const std::optional<QString>& timeZone)
{
    QueryItems items{{idsName, ids}, {QStringLiteral("range"), loyaltyRangeKey(range)}};
    // No zone, an empty one and "UTC" all give the same path, and so share one cache entry.
    if (timeZone && !timeZone->isEmpty() && *timeZone != QLatin1String("UTC")) {
        items.append({QStringLiteral("tz"), *timeZone});
    }
    return path + QLatin1Char('?') + QString::fromLatin1(encodeQuery(items));
}

Json AnalyticsService::answerObject(const HttpResponse& response)
{
    // Tested before the body is parsed, so a 404 becomes "disabled" whatever its body says.
    if (response.status == 404) {
        throw AnalyticsException(QStringLiteral("disabled"),
                                 QStringLiteral("Analytics is not enabled for this deployment"), 404);
    }
    const std::optional<Json> body = parseJson(utf8Body(response.body).toStdString());
    if (response.isSuccess()) {
        // A success must hold an object, so an empty body or an array is a format error here, not
        // an empty report.
        if (!body || !body->is_object()) {
            throw AnalyticsFormatError("the analytics answer is not a JSON object");
        }
        return *body;
    }
    // A failed request's body may be unreadable: 503 with an HTML page gives the code "http_503"
    // and the text "Analytics request failed (503)".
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

// Not a coroutine itself: the path and key are worked out at the call, and the returned task holds
// its own copies, so it does not refer back to this service.
QCoro::Task<LoyaltyAnalytics> AnalyticsService::fetchLoyalty(LoyaltyRange range, QString templateId,
                                                             std::optional<QString> timeZone) const
{
    const QString path =
        requestPath(QStringLiteral("/analytics/loyalty"), QStringLiteral("templateId"), templateId, range, timeZone);
    return cachedReport<LoyaltyAnalytics>(http_, path, cacheKey(path), cache_);
}

QCoro::Task<TemplateAnalytics> AnalyticsService::fetchTemplate(LoyaltyRange range, QStringList templateIds,
                                                               std::optional<QString> timeZone) const
{
    // The ids are joined in the caller's order, so a,b and b,a make different paths and separate
    // cache entries.
    const QString path = requestPath(QStringLiteral("/analytics/template"), QStringLiteral("templateIds"),
                                     templateIds.join(QLatin1Char(',')), range, timeZone);
    return cachedReport<TemplateAnalytics>(http_, path, cacheKey(path), cache_);
}

} // namespace merovin
