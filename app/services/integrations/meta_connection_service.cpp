/*
 * Talks to the web app's social page endpoints for the signed-in person. A request takes its
 * client from api(), adds the bearer headers and judges the answer by its status; connect goes on
 * to hand the answered address to the auth session and to read the callback. A refusal becomes a
 * MetaConnectionException carrying the server's own text where there is one. status instead turns
 * failures into an empty map, and disconnectAll builds on that map.
 */
#include "app/services/integrations/meta_connection_service.h"

#include "app/config/auth_endpoints.h"
#include "app/config/deployment_settings.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/meta_texts.h"
#include "app/log/log_categories.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrlQuery>

namespace merovin {

namespace {

QString baseUrl()
{
    return AuthEndpoints::current().webAppUrl + QStringLiteral("/api/integrations/meta");
}

// The signed-in person's API client; without clients one without tokens (nobody is signed in).
AuthedHttp personApi(const std::shared_ptr<CloudClients>& clients)
{
    return clients ? clients->userApi() : AuthedHttp::collaborator(std::nullopt, {});
}

// The person's bearer token after Content-Type: the app API client's headers, sent to the web app host.
QCoro::Task<HttpHeaders> bearerHeaders(AuthedHttp api)
{
    try {
        co_return co_await api.headers();
    } catch (const AuthedHttpStateError&) {
        // Only the client's state error is translated into the "not signed in" text; other errors
        // from headers() pass through unchanged.
        throw MetaConnectionException(texts::errorNotSignedIn(*ScreenTexts(nullptr)).toStdString());
    }
}

// The answer's `error` text, else `fallback`.
MetaConnectionException refusal(const QByteArray& body, const QString& fallback)
{
    // A body that is not JSON counts as an empty object, so an HTML error page leads to the
    // fallback text.
    const Json answer = parseJson(body).value_or(Json::object());
    if (answer.is_object() && answer.contains("error") && answer["error"].is_string()) {
        return MetaConnectionException(answer["error"].get<std::string>());
    }
    return MetaConnectionException(fallback.toStdString());
}

// Sign-in addresses go to the browser over https; plain http only to this machine and off a deployed build.
bool signInAddressAllowed(const QUrl& address)
{
    if (address.scheme() == QLatin1String("https")) {
        return !address.host().isEmpty();
    }
    // The host is compared as a whole, so a longer name that merely starts with "localhost" does
    // not count.
    const bool loopback = address.host() == QLatin1String("127.0.0.1") || address.host() == QLatin1String("localhost");
    return address.scheme() == QLatin1String("http") && loopback && !DeploymentSettings::build().isDeployment();
}

std::function<QString()>& authClient()
{
    // Built on first use, so it is ready even when another static initialiser sets the client;
    // setter and reader share this one object.
    static std::function<QString()> client;
    return client;
}

} // namespace

QString metaAuthClient()
{
    // The function is called anew for each connection start, so its answer may change between
    // starts.
    return authClient() ? authClient()() : QStringLiteral("web");
}

void setMetaAuthClient(std::function<QString()> client)
{
    authClient() = std::move(client);
}

QCoro::Task<std::optional<QUrl>> openMetaSignInInBrowser(QUrl address, QString callbackScheme)
{
    Q_UNUSED(callbackScheme);
    // The error surfaces when the caller awaits the task, as this is a coroutine.
    if (!QDesktopServices::openUrl(address)) {
        throw MetaConnectionException(texts::metaErrorOpenBrowser(*ScreenTexts(nullptr)).toStdString());
    }
    co_return std::nullopt;
}

// An empty session is replaced by the system browser, so connect can call authSession_ without
// testing it.
MetaConnectionService::MetaConnectionService(std::shared_ptr<CloudClients> clients, MetaAuthSession authSession)
    : clients_(std::move(clients)), authSession_(authSession ? std::move(authSession) : openMetaSignInInBrowser)
{
}

MetaConnectionService::MetaConnectionService(AuthedHttp api, MetaAuthSession authSession)
    : api_(std::move(api)), authSession_(authSession ? std::move(authSession) : openMetaSignInInBrowser)
{
}

// The service's own client takes precedence. Otherwise the shared clients are asked again for each
// request, and a null pointer gives a client without tokens.
AuthedHttp MetaConnectionService::api() const
{
    return api_ ? *api_ : personApi(clients_);
}

QCoro::Task<> MetaConnectionService::connect(AiDraftSource source)
{
    // Refused before anything is sent, as a website has no provider to sign in to.
    if (source == AiDraftSource::website) {
        throw MetaConnectionException(texts::metaErrorWebsiteNeedsNoConnection(*ScreenTexts(nullptr)).toStdString());
    }
    const AuthedHttp api = this->api();
    HttpHeaders headers = co_await bearerHeaders(api);
    const Json body{{"provider", aiDraftSourceName(source).toStdString()}, {"client", metaAuthClient().toStdString()}};
    QCoro::Task<HttpResponse> starting =
        api.transport().postJson(QUrl(baseUrl() + QStringLiteral("/start")), body, headers);
    const HttpResponse response = co_await std::move(starting);
    if (response.status > 299) {
        throw refusal(response.body, texts::metaErrorStartFailed(*ScreenTexts(nullptr), response.status));
    }
    const Json answer = parseJson(response.body).value_or(Json::object());
    QString link;
    // A missing or null address leaves the link empty and ends in the "no sign-in link" error
    // below; a value of another type is a format error.
    if (answer.is_object() && answer.contains("authorizationUrl") && !answer["authorizationUrl"].is_null()) {
        if (!answer["authorizationUrl"].is_string()) {
            throw MetaFormatError("authorizationUrl is not a text");
        }
        link = QString::fromStdString(answer["authorizationUrl"].get<std::string>());
    }
    // Strict parsing makes a malformed address invalid instead of repairing it. The address comes
    // from the server's answer, so it is checked before the browser gets it.
    const QUrl address(link, QUrl::StrictMode);
    if (link.isEmpty() || !address.isValid() || !signInAddressAllowed(address)) {
        throw MetaConnectionException(texts::metaErrorNoSignInLink(*ScreenTexts(nullptr)).toStdString());
    }
    // A coroutine lambda keeps its captures in the function object, so this copy holds them until
    // the hand-off has finished, whatever happens to the member meanwhile.
    const MetaAuthSession session = authSession_;
    QCoro::Task<std::optional<QUrl>> handOff = session(address, QStringLiteral("merovin"));
    const std::optional<QUrl> callback = co_await std::move(handOff);
    // Without a callback the outcome is unknown: returning here means only that the browser was
    // opened, and the caller has to ask status() later.
    if (!callback) {
        co_return;
    }
    const QUrlQuery query(*callback);
    // Only ok=1 counts as success. A callback with "ok=0&message=Access%20denied" throws "Access
    // denied", while a missing or blank message gives the general text.
    if (query.queryItemValue(QStringLiteral("ok")) == QLatin1String("1")) {
        co_return;
    }
    const QString message = query.queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded).trimmed();
    throw MetaConnectionException(
        (message.isEmpty() ? texts::metaErrorIncomplete(*ScreenTexts(nullptr)) : message).toStdString());
}

QCoro::Task<std::vector<MetaPage>> MetaConnectionService::pages()
{
    const AuthedHttp api = this->api();
    HttpHeaders headers = co_await bearerHeaders(api);
    QCoro::Task<HttpResponse> listing = api.transport().get(QUrl(baseUrl() + QStringLiteral("/pages")), headers);
    const HttpResponse response = co_await std::move(listing);
    if (response.status > 299) {
        throw refusal(response.body, texts::metaErrorListPages(*ScreenTexts(nullptr)));
    }
    // An unreadable answer or one without a `pages` list gives an empty result, not an error;
    // entries that are not objects are skipped.
    const Json answer = parseJson(response.body).value_or(Json::object());
    std::vector<MetaPage> found;
    if (answer.is_object() && answer.contains("pages") && answer["pages"].is_array()) {
        const QString untitled = texts::metaUntitledPage(*ScreenTexts(nullptr));
        for (const Json& page : answer["pages"]) {
            if (page.is_object()) {
                found.push_back(MetaPage::fromJson(page, untitled));
            }
        }
    }
    co_return found;
}

// Posts the choice to the same address that pages() reads. Success is judged by the status alone;
// the answer's body is read only for a refusal.
QCoro::Task<> MetaConnectionService::selectPage(QString pageId)
{
    const AuthedHttp api = this->api();
    HttpHeaders headers = co_await bearerHeaders(api);
    QCoro::Task<HttpResponse> saving = api.transport().postJson(QUrl(baseUrl() + QStringLiteral("/pages")),
                                                                Json{{"pageId", pageId.toStdString()}}, headers);
    const HttpResponse response = co_await std::move(saving);
    if (response.status > 299) {
        throw refusal(response.body, texts::metaErrorSaveChoice(*ScreenTexts(nullptr)));
    }
}

QCoro::Task<MetaConnectionMap> MetaConnectionService::status()
{
    // The try also covers building the headers, so a person who is not signed in gets an empty map
    // as well. Callers cannot tell a failure from having no connections.
    try {
        const AuthedHttp api = this->api();
        HttpHeaders headers = co_await bearerHeaders(api);
        const HttpResponse response =
            co_await api.transport().get(QUrl(baseUrl() + QStringLiteral("/status")), headers);
        if (response.status >= 300) {
            co_return MetaConnectionMap{};
        }
        co_return metaConnectionsFromStatus(parseJson(response.body).value_or(Json::object()));
    } catch (const std::exception& error) {
        qCDebug(lcIntegrations).noquote() << "MetaConnectionService.status failed:" << error.what();
        co_return MetaConnectionMap{};
    }
}

QCoro::Task<> MetaConnectionService::disconnect(AiDraftSource source)
{
    const AuthedHttp api = this->api();
    HttpHeaders headers = co_await bearerHeaders(api);
    // The provider travels in the query, as the request is sent without a body.
    const QUrl url(baseUrl() + QStringLiteral("/status?provider=") + aiDraftSourceName(source));
    QCoro::Task<HttpResponse> deleting = api.transport().deleteResource(url, std::nullopt, headers);
    const HttpResponse response = co_await std::move(deleting);
    if (response.status < 300) {
        co_return;
    }
    throw refusal(response.body, texts::metaErrorDisconnect(*ScreenTexts(nullptr)));
}

QCoro::Task<QList<AiDraftSource>> MetaConnectionService::disconnectAll()
{
    QList<AiDraftSource> done;
    // A failed status request gives an empty map, so the result is then an empty list.
    const MetaConnectionMap map = co_await status();
    for (const MetaConnection& connection : storedMetaConnections(map)) {
        const auto source = aiDraftSourceNamed(connection.provider);
        // A provider id without a matching source cannot be passed to disconnect and is left
        // connected.
        if (!source) {
            continue;
        }
        try {
            co_await disconnect(*source);
            // Reached only when disconnect returned without throwing, so the list holds just the
            // sources the server has confirmed. One failure does not stop the rest.
            done.append(*source);
        } catch (const std::exception& error) {
            qCDebug(lcIntegrations).noquote()
                << "MetaConnectionService.disconnectAll skipped" << connection.provider << error.what();
        }
    }
    co_return done;
}

} // namespace merovin
