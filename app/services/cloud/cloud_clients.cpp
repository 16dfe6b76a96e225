/*
 * Hands out API clients that share one HttpClient and differ in how a request is identified: by a
 * token asked of the Firebase app, a token the caller holds, or an API key. The Firebase accessors
 * forward to the app given at construction, which must outlive this object and the token sources
 * taken from it.
 */
#include "app/services/cloud/cloud_clients.h"

#include "app/services/cloud/firebase_app.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/http/http_client.h"

namespace merovin {

namespace {

QCoro::Task<std::optional<QString>> currentUserIdToken(FirebaseApp* app)
{
    // The order matters: auth() throws before the app is initialised, so that case has to end here
    // without a token.
    if (!app->isInitialized() || !app->auth().currentUser()) {
        co_return std::nullopt;
    }
    const std::string token = co_await app->auth().getIdToken();
    if (token.empty()) {
        co_return std::nullopt;
    }
    co_return QString::fromStdString(token);
}

} // namespace

CloudClients::CloudClients(FirebaseApp& firebase) : firebase_(firebase), http_(std::make_shared<HttpClient>())
{
}

CloudClients::~CloudClients() = default;

bool CloudClients::isInitialized() const
{
    return firebase_.isInitialized();
}

auth::FirebaseAuth& CloudClients::auth() const
{
    return firebase_.auth();
}

firestore::Firestore& CloudClients::firestore() const
{
    return firebase_.firestore();
}

std::optional<auth::AuthUser> CloudClients::currentUser() const
{
    return firebase_.isInitialized() ? firebase_.auth().currentUser() : std::nullopt;
}

AuthedHttp::IdTokenSource CloudClients::idTokens() const
{
    // The source keeps the app's address and not this, and looks up the user at each call, so it
    // follows a later sign-in, sign-out or reset.
    FirebaseApp* app = &firebase_;
    return [app] { return currentUserIdToken(app); };
}

AuthedHttp CloudClients::userApi(std::optional<QString> accountId) const
{
    return AuthedHttp::collaborator(std::move(accountId), idTokens(), http_);
}

AuthedHttp CloudClients::userApiWithToken(QString token) const
{
    return AuthedHttp::collaborator(std::nullopt, AuthedHttp::fixedToken(std::move(token)), http_);
}

AuthedHttp CloudClients::ownerApi(QString apiKey) const
{
    return AuthedHttp::owner(std::move(apiKey), http_);
}

} // namespace merovin
