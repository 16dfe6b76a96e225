#pragma once

#include "platform/firebase/auth/auth_error.h"
#include "platform/firebase/auth/auth_settings.h"
#include "platform/firebase/auth/auth_user.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace merovin {
class Clock;
class CredentialStore;
class HttpClient;
} // namespace merovin

namespace merovin::auth {

// The identity service's REST client: sign-in of every kind, the current user, ID tokens refreshed
// through the secure-token endpoint, and the session kept in a SessionStore so that it survives a
// restart (the refresh token lives in the credential store under AuthSettings::sessionKey, never in
// preferences). Tokens are never logged. Failures throw AuthError. Lives on the UI thread.
class FirebaseAuth : public QObject {
    Q_OBJECT

public:
    // Without a credential store the session lasts for this run only.
    FirebaseAuth(AuthSettings settings, std::shared_ptr<CredentialStore> credentials, QObject* parent = nullptr);
    ~FirebaseAuth() override;

    const std::optional<AuthUser>& currentUser() const { return user_; }

    QCoro::Task<AuthUser> createUserWithEmailAndPassword(std::string email, std::string password);
    QCoro::Task<AuthUser> signInWithEmailAndPassword(std::string email, std::string password);
    QCoro::Task<AuthUser> signInWithCustomToken(std::string token);
    QCoro::Task<AuthUser> signInWithCredential(OAuthCredential credential);
    QCoro::Task<> sendPasswordResetEmail(std::string email);
    // Reads the user's record again (account lookup).
    QCoro::Task<AuthUser> reload();
    // Changes the profile; an empty text removes that attribute, nullopt leaves it.
    QCoro::Task<AuthUser> updateProfile(std::optional<std::string> displayName, std::optional<std::string> photoUrl);
    // Deletes the account and signs out.
    QCoro::Task<> deleteUser();
    void signOut();

    // The current ID token, refreshed when it is about to expire (or when forced); empty when signed out.
    // A refresh token the service no longer accepts signs the user out ("user-token-expired").
    QCoro::Task<std::string> getIdToken(bool forceRefresh = false);
    // getIdToken() for the other clients (document store, storage, search); empty once this client is gone.
    std::function<QCoro::Task<std::string>()> idTokenProvider();
    // Signs the user of the stored session in again; false when there is none or it is no longer valid.
    QCoro::Task<bool> restoreSession();

signals:
    // The signed-in user changed (sign-in, sign-out, another user).
    void authStateChanged();
    void refreshFinished();

private:
    QCoro::Task<Json> post(QString base, QString path, Json body);
    QCoro::Task<AuthUser> finishSignIn(Json answer);
    // A call that carries the user's ID token: a stale token is refreshed once and the call repeated; a user
    // the service rejects (disabled, deleted, refresh refused) is signed out before the error is thrown.
    QCoro::Task<Json> postAsUser(QString path, Json body);
    QCoro::Task<AuthUser> lookup();
    // One refresh at a time, shared by every caller: it runs in the application's scope, so a caller that
    // goes ends only its own wait.
    QCoro::Task<> refresh();
    QCoro::Task<> refreshShared();
    void storeSecret(std::optional<QString> secret);
    void setTokens(const std::string& idToken, const std::string& refreshToken, const Json& expiresIn);
    void setUser(std::optional<AuthUser> user);
    void clearSession();
    void storeSession();
    qint64 nowMs() const;

    AuthSettings settings_;
    std::shared_ptr<CredentialStore> credentials_;
    std::unique_ptr<HttpClient> http_;
    std::optional<AuthUser> user_;
    std::string idToken_;
    std::string refreshToken_;
    qint64 expiresAtMs_ = 0;
    bool refreshing_ = false;
    std::optional<AuthError> refreshError_;
};

// The claims of a JWT, read without checking its signature (the service checks it); empty when malformed.
Json readJwtClaims(const std::string& token);

} // namespace merovin::auth
