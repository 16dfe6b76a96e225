#include "app/services/integrations/meta_connection_service.h"

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/http/http_client.h"

#include <QDebug>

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
        throw MetaConnectionException(lookupAppLocalizations(AppL10n::locale())->errorNotSignedIn().toStdString());
    }
}

} // namespace

MetaConnectionService::MetaConnectionService(std::shared_ptr<CloudClients> clients) : clients_(std::move(clients))
{
}

QCoro::Task<MetaConnectionMap> MetaConnectionService::status()
{
    try {
        const AuthedHttp api = personApi(clients_);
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
    const AuthedHttp api = personApi(clients_);
    HttpHeaders headers = co_await bearerHeaders(api);
    const QUrl url(baseUrl() + QStringLiteral("/status?provider=") + aiDraftSourceName(source));
    QCoro::Task<HttpResponse> deleting = api.transport().deleteResource(url, std::nullopt, headers);
    const HttpResponse response = co_await std::move(deleting);
    if (response.status < 300) {
        co_return;
    }
    const Json body = parseJson(response.body).value_or(Json::object());
    if (body.is_object() && body.contains("error") && body["error"].is_string()) {
        throw MetaConnectionException(body["error"].get<std::string>());
    }
    throw MetaConnectionException(lookupAppLocalizations(AppL10n::locale())->metaErrorDisconnect().toStdString());
}

QCoro::Task<QList<AiDraftSource>> MetaConnectionService::disconnectAll()
{
    QList<AiDraftSource> done;
    const MetaConnectionMap map = co_await status();
    for (const MetaConnection& connection : storedMetaConnections(map)) {
        const auto source = aiDraftSourceNamed(connection.provider);
        if (!source) {
            continue;
        }
        try {
            co_await disconnect(*source);
            done.append(*source);
        } catch (const std::exception& error) {
            qCDebug(lcIntegrations).noquote()
                << "MetaConnectionService.disconnectAll skipped" << connection.provider << error.what();
        }
    }
    co_return done;
}

} // namespace merovin
