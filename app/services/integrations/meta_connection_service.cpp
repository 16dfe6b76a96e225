#include "app/services/integrations/meta_connection_service.h"

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/log_categories.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/http/http_client.h"

#include <QDebug>

namespace merovin {

namespace {

QString baseUrl()
{
    return AuthEndpoints::current().webAppUrl + QStringLiteral("/api/integrations/meta");
}

QCoro::Task<HttpHeaders> bearerHeaders()
{
    FirebaseApp& app = FirebaseApp::instance();
    std::string token;
    if (app.isInitialized() && app.auth().currentUser()) {
        token = co_await app.auth().getIdToken();
    }
    if (token.empty()) {
        throw MetaConnectionException(lookupAppLocalizations(AppL10n::locale())->errorNotSignedIn().toStdString());
    }
    co_return HttpHeaders{{"Content-Type", "application/json"},
                          {"Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token)}};
}

} // namespace

QCoro::Task<MetaConnectionMap> MetaConnectionService::status()
{
    try {
        HttpHeaders headers = co_await bearerHeaders();
        HttpClient http;
        const HttpResponse response = co_await http.get(QUrl(baseUrl() + QStringLiteral("/status")), headers);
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
    HttpHeaders headers = co_await bearerHeaders();
    HttpClient http;
    const QUrl url(baseUrl() + QStringLiteral("/status?provider=") + aiDraftSourceName(source));
    const HttpResponse response = co_await http.deleteResource(url, std::nullopt, headers);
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
