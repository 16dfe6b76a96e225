#include "app/services/auth/authed_http.h"

#include "app/config/auth_endpoints.h"
#include "app/services/cloud/firebase_app.h"
#include "platform/firebase/auth/firebase_auth.h"

#include <QUrlQuery>

namespace merovin {

namespace {

HttpClient& sharedClient()
{
    static HttpClient client;
    return client;
}

QCoro::Task<std::optional<QString>> currentUserIdToken()
{
    FirebaseApp& app = FirebaseApp::instance();
    if (!app.isInitialized() || !app.auth().currentUser()) {
        co_return std::nullopt;
    }
    const std::string token = co_await app.auth().getIdToken();
    if (token.empty()) {
        co_return std::nullopt;
    }
    co_return QString::fromStdString(token);
}

} // namespace

AuthedHttp::IdTokenSource AuthedHttp::defaultIdToken = currentUserIdToken;

AuthedHttp AuthedHttp::owner(QString apiKey)
{
    AuthedHttp client;
    client.apiKey_ = std::move(apiKey);
    return client;
}

AuthedHttp AuthedHttp::collaborator(std::optional<QString> accountId)
{
    AuthedHttp client;
    client.accountId_ = std::move(accountId);
    return client;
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
    const IdTokenSource source = defaultIdToken;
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

QCoro::Task<HttpResponse> AuthedHttp::sendJson(QByteArray method, QString path, std::optional<Json> body,
                                               std::optional<Query> query) const
{
    HttpCall call;
    call.method = method;
    call.url = uri(path, query);
    call.headers = co_await headers();
    if (body) {
        call.body = QByteArray::fromStdString(body->dump());
    }
    co_return co_await sharedClient().send(std::move(call));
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

QCoro::Task<HttpResponse> AuthedHttp::delete_(QString path, std::optional<Json> body) const
{
    return sendJson("DELETE", std::move(path), std::move(body));
}

QCoro::Task<HttpResponse> AuthedHttp::multipartPost(QMap<QString, QString> fields, QList<MultipartPart> files) const
{
    HttpCall call;
    call.method = "POST";
    call.url = uri(QStringLiteral("/files"), std::nullopt);
    call.headers = co_await authHeaders();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        call.multipart.append({it.key().toUtf8(), it.value().toUtf8(), {}, {}});
    }
    call.multipart.append(files);
    co_return co_await sharedClient().send(std::move(call));
}

} // namespace merovin
