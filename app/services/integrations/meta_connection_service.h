#pragma once

#include "app/models/meta_connection.h"
#include "app/services/auth/authed_http.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace merovin {

class CloudClients;

// A refused or impossible request of the social page client; the message is for the user.
class MetaConnectionException : public Error {
public:
    explicit MetaConnectionException(const std::string& message) : Error({"meta_connection", "refused"}, message) {}
};

// Opens a sign-in address in the person's browser and answers the callback address it came back with, or
// none when the browser finishes on its own (the caller checks the status later).
using MetaAuthSession = std::function<QCoro::Task<std::optional<QUrl>>(QUrl address, QString callbackScheme)>;

// The system browser: answers none at once; throws MetaConnectionException when it cannot be opened.
QCoro::Task<std::optional<QUrl>> openMetaSignInInBrowser(QUrl address, QString callbackScheme);

// The `client` a connection start names ("web" unless replaced).
QString metaAuthClient();
void setMetaAuthClient(std::function<QString()> client);

// The client of the social page connections (<web app>/api/integrations/meta) with the person's bearer ID
// token, through the given clients. status() never throws (an empty map on any failure); the others throw
// MetaConnectionException for a refusal. Virtual so that screens can be given another one.
class MetaConnectionService {
public:
    explicit MetaConnectionService(std::shared_ptr<CloudClients> clients, MetaAuthSession authSession = {});
    // With a client of its own (the person's bearer token) instead of the run's clients.
    explicit MetaConnectionService(AuthedHttp api, MetaAuthSession authSession = {});
    virtual ~MetaConnectionService() = default;
    virtual QCoro::Task<MetaConnectionMap> status();
    // Starts a connection and hands its sign-in address to the browser; websites need none.
    virtual QCoro::Task<> connect(AiDraftSource source);
    virtual QCoro::Task<std::vector<MetaPage>> pages();
    virtual QCoro::Task<> selectPage(QString pageId);
    virtual QCoro::Task<> disconnect(AiDraftSource source);
    // Disconnects every connected or expired provider that names a source, skipping failures.
    QCoro::Task<QList<AiDraftSource>> disconnectAll();

private:
    AuthedHttp api() const;

    std::shared_ptr<CloudClients> clients_;
    std::optional<AuthedHttp> api_;
    MetaAuthSession authSession_;
};

} // namespace merovin
