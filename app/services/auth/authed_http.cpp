#include "app/services/auth/authed_http.h"

#include "app/config/auth_endpoints.h"
#include "platform/json/json.h"

#include <QUrlQuery>

namespace merovin {

namespace {

std::shared_ptr<HttpClient> orOwnClient(std::shared_ptr<HttpClient> http)
{
    return http ? std::move(http) : std::make_shared<HttpClient>();
}

QCoro::Task<std::optional<QString>> giveToken(QString token)
{
    co_return token;
}

} // namespace

void AuthedHttp::Call::setBody(const Json& body)
{
    bodyText = QByteArray::fromStdString(body.dump());
}

AuthedHttp AuthedHttp::owner(QString apiKey, std::shared_ptr<HttpClient> http)
{
    AuthedHttp client;
    client.apiKey_ = std::move(apiKey);
    client.http_ = orOwnClient(std::move(http));
    return client;
}

AuthedHttp AuthedHttp::collaborator(std::optional<QString> accountId, IdTokenSource tokens,
                                    std::shared_ptr<HttpClient> http)
{
    AuthedHttp client;
    client.accountId_ = std::move(accountId);
    client.tokens_ = std::move(tokens);
    client.http_ = orOwnClient(std::move(http));
    return client;
}

AuthedHttp::IdTokenSource AuthedHttp::fixedToken(QString token)
{
    return [token] { return giveToken(token); };
}

QString AuthedHttp::pathOf(const QStringList& segments)
{
    return QString::fromLatin1(encodePath(segments));
}

QUrl AuthedHttp::uri(const QString& path, const std::optional<Query>& query) const
{
    QUrl url(AuthEndpoints::current().apiBase() + path, QUrl::StrictMode);
    if (query) {
        QueryItems items;
        for (auto it = query->cbegin(); it != query->cend(); ++it) {
            items.append({it.key(), it.value()});
        }
        url.setQuery(QString::fromLatin1(encodeQuery(items)), QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpHeaders> AuthedHttp::authHeaders() const
{
    HttpHeaders result;
    if (apiKey_) {
        result.set("X-API-Key", apiKey_->toUtf8());
        co_return result;
    }
    const IdTokenSource source = tokens_;
    std::optional<QString> token;
    if (source) {
        token = co_await source();
    }
    if (!token || token->isEmpty()) {
        throw AuthedHttpStateError();
    }
    result.set("Authorization", "Bearer " + token->toUtf8());
    if (accountId_) {
        result.set("X-Merovin-Account", accountId_->toUtf8());
    }
    co_return result;
}

QCoro::Task<HttpHeaders> AuthedHttp::headers() const
{
    HttpHeaders result;
    result.set("Content-Type", "application/json");
    const HttpHeaders credentials = co_await authHeaders();
    for (const auto& [name, value] : credentials.entries()) {
        result.set(name, value);
    }
    co_return result;
}

QCoro::Task<HttpResponse> AuthedHttp::send(Call call) const
{
    HttpCall http;
    http.method = call.method;
    http.url = uri(call.path, call.query);
    if (call.json) {
        http.headers = co_await headers();
    } else {
        http.headers = co_await authHeaders();
    }
    for (const auto& [name, value] : call.headers.entries()) {
        http.headers.set(name, value);
    }
    if (call.bodyText) {
        http.body = *call.bodyText;
    }
    http.timeoutMs = call.timeoutMs;
    const std::shared_ptr<HttpClient> client = http_;
    co_return co_await client->send(std::move(http));
}

QCoro::Task<HttpResponse> AuthedHttp::sendJson(QByteArray method, QString path, std::optional<Json> body,
                                               std::optional<Query> query) const
{
    Call call;
    call.method = std::move(method);
    call.path = std::move(path);
    call.query = std::move(query);
    if (body) {
        call.setBody(*body);
    }
    return send(std::move(call));
}

QCoro::Task<HttpResponse> AuthedHttp::get(QString path, std::optional<Query> query) const
{
    return sendJson("GET", std::move(path), std::nullopt, std::move(query));
}

QCoro::Task<HttpResponse> AuthedHttp::post(QString path, Json body) const
{
    return sendJson("POST", std::move(path), std::move(body));
}

QCoro::Task<HttpResponse> AuthedHttp::patch(QString path, Json body) const
{
    return sendJson("PATCH", std::move(path), std::move(body));
}

QCoro::Task<HttpResponse> AuthedHttp::delete_(QString path) const
{
    return sendJson("DELETE", std::move(path), std::nullopt);
}

QCoro::Task<HttpResponse> AuthedHttp::delete_(QString path, std::optional<Json> body) const
{
    return sendJson("DELETE", std::move(path), std::move(body));
}

QCoro::Task<HttpResponse> AuthedHttp::multipartPost(QString path, QMap<QString, QString> fields,
                                                    QList<MultipartPart> files) const
{
    HttpCall call;
    call.method = "POST";
    call.url = uri(path, std::nullopt);
    call.headers = co_await authHeaders();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        call.multipart.append({it.key().toUtf8(), it.value().toUtf8(), {}, {}});
    }
    call.multipart.append(files);
    const std::shared_ptr<HttpClient> client = http_;
    co_return co_await client->send(std::move(call));
}

} // namespace merovin
