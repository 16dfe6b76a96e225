#pragma once

#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QString>
#include <QStringList>
#include <map>
#include <mutex>

namespace merovin::sandbox {

// The stand-in of the social page connection: status and disconnect over meta_connections/<uid>, a start that
// issues a single-use state bound to the account and provider, an authorise page (/sandbox/meta/authorize)
// whose form connects the seed's social profile (sandbox_social/profile), the Facebook pages of that profile
// and the choice among them. Only the configured providers can be started; the admin operation metaConnection
// marks a stored connection expired or needing a page.
class MetaConnectApi {
public:
    MetaConnectApi(const TokenIssuer& tokens, DocumentStore& documents, const SandboxClock& clock,
                   QStringList configuredProviders);

    void setBaseUrl(QString baseUrl) { baseUrl_ = std::move(baseUrl); }

    // The answer for a request this API serves; none for any other path.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);
    // Admin: {uid, provider, expired?, needsSelection?} changes a stored connection.
    HttpResponse adminChange(const Json& body);

private:
    struct PendingState {
        QString uid;
        QString provider;
        qint64 expiresMs = 0;
    };

    HttpResponse status(const HttpRequest& request, const QString& uid);
    HttpResponse start(const HttpRequest& request, const QString& uid);
    HttpResponse pages(const HttpRequest& request, const QString& uid);
    HttpResponse authorizePage(const HttpRequest& request);
    HttpResponse authorize(const HttpRequest& request);
    QString callerUid(const HttpRequest& request) const;
    Json storedProviders(const QString& uid);
    void storeProviders(const QString& uid, const Json& providers);
    Json profile();

    const TokenIssuer& tokens_;
    DocumentStore& documents_;
    const SandboxClock& clock_;
    QStringList configured_;
    QString baseUrl_;
    std::mutex mutex_;
    std::map<QString, PendingState> states_;
};

} // namespace merovin::sandbox
