#pragma once

#include "app/services/auth/authed_http.h"
#include "platform/firebase/auth/auth_user.h"

#include <QString>
#include <memory>
#include <optional>

namespace merovin::auth {
class FirebaseAuth;
}
namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class FirebaseApp;
class HttpClient;

// The clients of one run, made once at start-up and handed down (AppContext::clients, constructors): the
// Firebase app's clients, the app REST API as the signed-in person or as an account's owner, and one plain
// HTTP client for other hosts. The API clients and the plain one share one transport. UI thread only.
class CloudClients {
public:
    explicit CloudClients(FirebaseApp& firebase);
    ~CloudClients();
    CloudClients(const CloudClients&) = delete;
    CloudClients& operator=(const CloudClients&) = delete;

    FirebaseApp& firebase() const { return firebase_; }
    bool isInitialized() const;
    // Each throws Error ("firebase_app", "not-initialized") before the app is initialized.
    auth::FirebaseAuth& auth() const;
    firestore::Firestore& firestore() const;
    // The signed-in user; none before the app is initialized or while signed out.
    std::optional<auth::AuthUser> currentUser() const;

    // The signed-in user's cached ID token (no forced refresh); none while signed out.
    AuthedHttp::IdTokenSource idTokens() const;
    // The app REST API as the signed-in person: the bearer ID token and, with an account, X-Merovin-Account.
    AuthedHttp userApi(std::optional<QString> accountId = std::nullopt) const;
    // The app REST API as the signed-in person with a token its caller already holds.
    AuthedHttp userApiWithToken(QString token) const;
    // The app REST API as an account's owner: X-API-Key.
    AuthedHttp ownerApi(QString apiKey) const;
    // The plain client for hosts other than the app REST API.
    HttpClient& http() const { return *http_; }

private:
    FirebaseApp& firebase_;
    std::shared_ptr<HttpClient> http_;
};

} // namespace merovin
