/*
 * Signs users in against the identity REST service and keeps their ID token, refresh token and
 * user record in step. Each sign-in method posts its own body and hands the answer to
 * finishSignIn(), which sets the tokens, looks the user up with them and publishes the result
 * through setUser(). Calls made for the signed-in user go through postAsUser(), which can refresh
 * a stale token and repeat the call. Refreshes share one request through refreshing_,
 * refreshError_ and the refreshFinished signal. Coroutines may outlive the client, so a QPointer
 * is tested after a wait before members are touched.
 */
#include "platform/firebase/auth/firebase_auth.h"

#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/secrets/credential_store.h"

#include <QCoroSignal>
#include <QPointer>
#include <QUrl>
#include <QtDebug>

namespace merovin::auth {

namespace {

// Takes its arguments by value, so the store and the key live in the coroutine frame and the write
// can finish after the client is destroyed. A failure is only logged, without key or secret: the
// session in memory goes on working.
QCoro::Task<> writeSecret(std::shared_ptr<CredentialStore> store, QString key, std::optional<QString> secret)
{
    try {
        if (secret) {
            co_await store->write(key, *secret);
        } else {
            co_await store->remove(key);
        }
    } catch (const std::exception&) {
        qWarning("the sign-in session could not be %s", secret ? "stored" : "removed");
    }
}

// Codes that end the session. The two codes of tokenStale() are among them, so a token that is
// still stale after a refresh signs the user out as well.
bool signsOut(const std::string& code)
{
    return code == "user-token-expired" || code == "invalid-user-token" || code == "user-not-found" ||
           code == "user-disabled";
}

// An answer to a call made with the user's ID token that says the token alone is stale: a refresh may help.
bool tokenStale(const std::string& code)
{
    return code == "user-token-expired" || code == "invalid-user-token";
}

// Looks for the text under error.message in the body and maps it to a code. A body that is not a
// JSON object or has no such text, say an HTML page with status 502, becomes "internal-error" with
// the status in its message.
AuthError errorOf(const HttpResponse& response)
{
    std::string message;
    if (auto body = parseJson(response.body); body && body->is_object()) {
        if (const Json* error = jsonObject(*body, "error")) {
            message = jsonString(*error, "message", "");
        }
    }
    if (message.empty()) {
        return AuthError("internal-error",
                         "The identity service answered with HTTP status " + std::to_string(response.status) + ".");
    }
    return AuthError(authCodeFromServerMessage(message), message);
}

} // namespace

Json readJwtClaims(const std::string& token)
{
    const auto first = token.find('.');
    const auto second = token.find('.', first == std::string::npos ? 0 : first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        return Json::object();
    }
    // Takes the part between the first two dots: in "aaa.bbb.ccc" they are at 3 and 7, so
    // substr(4, 3) gives "bbb". JWTs use the URL alphabet of Base64, with '-' and '_', which the
    // default decoding would not read.
    const QByteArray payload = QByteArray::fromBase64(
        QByteArray::fromStdString(token.substr(first + 1, second - first - 1)), QByteArray::Base64UrlEncoding);
    auto claims = parseJson(payload);
    return claims && claims->is_object() ? *claims : Json::object();
}

FirebaseAuth::FirebaseAuth(AuthSettings settings, std::shared_ptr<CredentialStore> credentials, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), credentials_(std::move(credentials))
{
    HttpClient::Options options;
    options.timeoutMs = settings_.requestTimeoutMs;
    options.clock = settings_.clock;
    // The base URL stays empty because requests go to two services, and each call builds its full
    // URL from the settings.
    http_ = std::make_unique<HttpClient>(QUrl(), options);
}

// Defined here because the header only forward-declares HttpClient, and unique_ptr needs the
// complete type to delete it.
FirebaseAuth::~FirebaseAuth() = default;

// setTokens() computes the expiry and getIdToken() checks it through this one clock, so both must
// keep using it.
qint64 FirebaseAuth::nowMs() const
{
    return (settings_.clock ? *settings_.clock : Clock::instance()).nowMs();
}

QCoro::Task<Json> FirebaseAuth::post(QString base, QString path, Json body)
{
    QUrl url(base + path);
    if (!settings_.apiKey.isEmpty()) {
        // Percent-encoding keeps a character such as '&' in the key from starting another query
        // parameter.
        url.setQuery(QStringLiteral("key=") + QString::fromUtf8(QUrl::toPercentEncoding(settings_.apiKey)));
    }
    HttpResponse response;
    // Turns null when this object is destroyed, which can happen while the request is pending.
    const QPointer self(this);
    try {
        response = co_await http_->postJson(url, body);
    } catch (const HttpTimeoutError&) {
        throw AuthError::network("The request timed out.");
    } catch (const HttpError& e) {
        throw AuthError::network(e.message().toStdString());
    }
    if (!self) {
        // The client went away during the call: unwind without touching it.
        throw AuthError("cancelled", "The authentication client was closed.");
    }
    if (!response.isSuccess()) {
        throw errorOf(response);
    }
    auto answer = parseJson(response.body);
    // Callers look up fields in the answer at once, so anything but a JSON object is refused here.
    if (!answer || !answer->is_object()) {
        throw AuthError("internal-error", "The identity service answered with a body that is not JSON.");
    }
    co_return *answer;
}

// The expiry may come as a string or an integer, in seconds. "3600" puts expiresAtMs_ 3,600,000 ms
// after now; a missing value counts as 3600, and a string that is no number gives 0, a token that
// expires at once.
void FirebaseAuth::setTokens(const std::string& idToken, const std::string& refreshToken, const Json& expiresIn)
{
    idToken_ = idToken;
    // A refresh answer may come without a new refresh token; the current one then stays in use.
    if (!refreshToken.empty()) {
        refreshToken_ = refreshToken;
    }
    qint64 seconds = 3600;
    if (expiresIn.is_string()) {
        seconds = QString::fromStdString(expiresIn.get<std::string>()).toLongLong();
    } else if (expiresIn.is_number_integer()) {
        seconds = expiresIn.get<qint64>();
    }
    expiresAtMs_ = nowMs() + seconds * 1000;
}

void FirebaseAuth::setUser(std::optional<AuthUser> user)
{
    // Only the uid decides whether the user changed. A reload that brings a new display name for
    // "u1" replaces user_ without a signal, while going from "u1" to "u2" or to nobody emits one.
    const bool changed = user_.has_value() != user.has_value() || (user && user_ && user->uid != user_->uid);
    user_ = std::move(user);
    if (user_ && !refreshToken_.empty()) {
        storeSession();
    }
    // Emitted after user_ is replaced, so a handler that calls currentUser() sees the new state.
    if (changed) {
        emit authStateChanged();
    }
}

// The tokens go first and setUser() comes last: handlers of authStateChanged then find no token
// left, and setUser() has nothing to store again. Clearing twice emits no second signal, as user_
// is already empty.
void FirebaseAuth::clearSession()
{
    idToken_.clear();
    refreshToken_.clear();
    expiresAtMs_ = 0;
    if (credentials_) {
        storeSecret(std::nullopt);
    }
    setUser(std::nullopt);
}

// Needs user_ to be set; setUser() checks that before the call. The ID token is not stored, since
// restoreSession() gets a new one with the refresh token.
void FirebaseAuth::storeSession()
{
    if (!credentials_) {
        return;
    }
    const Json session = {{"uid", user_->uid}, {"refreshToken", refreshToken_}};
    storeSecret(QString::fromStdString(session.dump()));
}

void FirebaseAuth::storeSecret(std::optional<QString> secret)
{
    // Runs in the application's scope because the callers are plain functions that cannot wait for
    // the store. The lambda captures copies and not this.
    TaskScope::application().start(
        [store = credentials_, key = settings_.sessionKey, secret] { return writeSecret(store, key, secret); });
}

QCoro::Task<Json> FirebaseAuth::postAsUser(QString path, Json body)
{
    const QPointer self(this);
    bool refreshed = false;
    for (;;) {
        // Checked on each pass, because the user may have signed out while the refresh was
        // running.
        if (idToken_.empty()) {
            throw AuthError("no-current-user", "No user is signed in.");
        }
        // Set again on each pass, so the repeated call carries the token the refresh brought.
        body["idToken"] = idToken_;
        std::optional<AuthError> failure;
        try {
            co_return co_await post(settings_.identityToolkitUrl, path, body);
        } catch (const AuthError& error) {
            // Kept for after the handler, because C++ does not allow co_await inside a catch
            // block.
            failure = error;
        }
        // Comes before any member is read: the client may be gone by now.
        if (!self || failure->code() == "cancelled") {
            throw *failure;
        }
        // At most two calls are made. A first "invalid-user-token" leads to a refresh and a second
        // call; if that gets the same code, refreshed is already true and the code falls through
        // to signsOut(), which clears the session.
        if (tokenStale(failure->code()) && !refreshed && !refreshToken_.empty()) {
            // A refresh the service refuses signs the user out and throws.
            refreshed = true;
            co_await refresh();
            continue;
        }
        if (signsOut(failure->code())) {
            // The service no longer accepts this user: drop the session so its token is not handed out.
            clearSession();
        }
        throw *failure;
    }
}

// Builds the user from two sources: the service's record, and the claims of the ID token the call
// was made with.
QCoro::Task<AuthUser> FirebaseAuth::lookup()
{
    const Json answer = co_await postAsUser(QStringLiteral("/v1/accounts:lookup"), Json::object());
    const Json* users = jsonArray(answer, "users");
    if (!users || users->empty() || !(*users)[0].is_object()) {
        throw AuthError("user-not-found", "There is no user record corresponding to this identifier.");
    }
    const Json& record = (*users)[0];
    AuthUser user;
    user.uid = jsonString(record, "localId", "");
    user.email = jsonString(record, "email", "");
    user.displayName = jsonString(record, "displayName", "");
    user.photoUrl = jsonString(record, "photoUrl", "");
    user.emailVerified = jsonBool(record, "emailVerified", false);
    if (const Json* providers = jsonArray(record, "providerUserInfo")) {
        for (const Json& provider : *providers) {
            if (provider.is_object()) {
                user.linkedProviderIds.push_back(jsonString(provider, "providerId", ""));
            }
        }
    }
    // The creation time arrives as a string of milliseconds; without one it becomes 0.
    user.createdAtMs = QString::fromStdString(jsonString(record, "createdAt", "0")).toLongLong();
    // The record lists the linked providers, but only the token tells which of them this sign-in
    // used.
    const Json claims = readJwtClaims(idToken_);
    if (const Json* firebase = jsonObject(claims, "firebase")) {
        user.providerId = jsonString(*firebase, "sign_in_provider", "");
    }
    co_return user;
}

// The common end of the four sign-in methods. An answer that lacks either token throws before
// setTokens(), so an earlier session keeps its tokens.
QCoro::Task<AuthUser> FirebaseAuth::finishSignIn(Json answer)
{
    const std::string idToken = jsonString(answer, "idToken", "");
    const std::string refreshToken = jsonString(answer, "refreshToken", "");
    if (idToken.empty() || refreshToken.empty()) {
        throw AuthError("internal-error", "The identity service answered without tokens.");
    }
    const auto previousUid = user_ ? user_->uid : std::string();
    // Must come before lookup(), which sends idToken_ through postAsUser().
    setTokens(idToken, refreshToken, answer.contains("expiresIn") ? answer["expiresIn"] : Json());
    const QPointer self(this);
    AuthUser user = co_await lookup();
    // The client went away during the lookup: the caller still gets the user, but no member is
    // touched.
    if (!self) {
        co_return user;
    }
    setUser(user);
    co_return user;
}

QCoro::Task<AuthUser> FirebaseAuth::createUserWithEmailAndPassword(std::string email, std::string password)
{
    // returnSecureToken asks the service for the ID and refresh tokens, without which
    // finishSignIn() throws.
    Json body = {{"email", email}, {"password", password}, {"returnSecureToken", true}};
    Json answer = co_await post(settings_.identityToolkitUrl, QStringLiteral("/v1/accounts:signUp"), body);
    co_return co_await finishSignIn(std::move(answer));
}

QCoro::Task<AuthUser> FirebaseAuth::signInWithEmailAndPassword(std::string email, std::string password)
{
    Json body = {{"email", email}, {"password", password}, {"returnSecureToken", true}};
    Json answer = co_await post(settings_.identityToolkitUrl, QStringLiteral("/v1/accounts:signInWithPassword"), body);
    co_return co_await finishSignIn(std::move(answer));
}

QCoro::Task<AuthUser> FirebaseAuth::signInWithCustomToken(std::string token)
{
    Json body = {{"token", token}, {"returnSecureToken", true}};
    Json answer =
        co_await post(settings_.identityToolkitUrl, QStringLiteral("/v1/accounts:signInWithCustomToken"), body);
    co_return co_await finishSignIn(std::move(answer));
}

QCoro::Task<AuthUser> FirebaseAuth::signInWithCredential(OAuthCredential credential)
{
    // The provider's tokens travel as a form-encoded string inside the JSON body, for example
    // "id_token=T&providerId=P". Empty ones are left out.
    QueryItems items;
    if (!credential.idToken.empty()) {
        items.append({QStringLiteral("id_token"), QString::fromStdString(credential.idToken)});
    }
    if (!credential.accessToken.empty()) {
        items.append({QStringLiteral("access_token"), QString::fromStdString(credential.accessToken)});
    }
    items.append({QStringLiteral("providerId"), QString::fromStdString(credential.providerId)});
    if (!credential.rawNonce.empty()) {
        items.append({QStringLiteral("nonce"), QString::fromStdString(credential.rawNonce)});
    }
    Json body = {{"postBody", encodeQuery(items).toStdString()},
                 {"requestUri", "http://localhost"},
                 {"returnIdpCredential", true},
                 {"returnSecureToken", true}};
    Json answer = co_await post(settings_.identityToolkitUrl, QStringLiteral("/v1/accounts:signInWithIdp"), body);
    co_return co_await finishSignIn(std::move(answer));
}

// Uses post() and not postAsUser(), as nobody has to be signed in. The answer is dropped and the
// session stays as it is.
QCoro::Task<> FirebaseAuth::sendPasswordResetEmail(std::string email)
{
    Json body = {{"requestType", "PASSWORD_RESET"}, {"email", email}};
    co_await post(settings_.identityToolkitUrl, QStringLiteral("/v1/accounts:sendOobCode"), body);
}

QCoro::Task<AuthUser> FirebaseAuth::reload()
{
    // Refreshes a token that is about to expire before the lookup uses it; an empty result means
    // signed out.
    const std::string token = co_await getIdToken();
    if (token.empty()) {
        throw AuthError("no-current-user", "No user is signed in.");
    }
    const QPointer self(this);
    AuthUser user = co_await lookup();
    if (self) {
        setUser(user);
    }
    co_return user;
}

QCoro::Task<AuthUser> FirebaseAuth::updateProfile(std::optional<std::string> displayName,
                                                  std::optional<std::string> photoUrl)
{
    const std::string token = co_await getIdToken();
    if (token.empty()) {
        throw AuthError("no-current-user", "No user is signed in.");
    }
    Json body = Json::object();
    // Removals go in a list of their own. An empty displayName with photoUrl "p" sends photoUrl
    // "p" and deleteAttribute ["DISPLAY_NAME"].
    Json removed = Json::array();
    if (displayName) {
        if (displayName->empty()) {
            removed.push_back("DISPLAY_NAME");
        } else {
            body["displayName"] = *displayName;
        }
    }
    if (photoUrl) {
        if (photoUrl->empty()) {
            removed.push_back("PHOTO_URL");
        } else {
            body["photoUrl"] = *photoUrl;
        }
    }
    if (!removed.empty()) {
        body["deleteAttribute"] = removed;
    }
    // No new tokens are wanted, since the answer is dropped and the current ones stay in use.
    body["returnSecureToken"] = false;
    co_await postAsUser(QStringLiteral("/v1/accounts:update"), body);
    // Reads the record back, so user_ holds what the service stored and not what was sent.
    co_return co_await reload();
}

QCoro::Task<> FirebaseAuth::deleteUser()
{
    const std::string token = co_await getIdToken();
    if (token.empty()) {
        throw AuthError("no-current-user", "No user is signed in.");
    }
    const QPointer self(this);
    co_await postAsUser(QStringLiteral("/v1/accounts:delete"), Json::object());
    // Reached only once the service has deleted the account; a network error leaves the user
    // signed in.
    if (self) {
        clearSession();
    }
}

// Purely local: no request is sent to the service.
void FirebaseAuth::signOut()
{
    clearSession();
}

QCoro::Task<> FirebaseAuth::refresh()
{
    // Call refreshShared() only through here. If a caller's end could destroy it halfway,
    // refreshing_ would stay true and later callers would wait for a signal that never comes.
    auto shared = [self = QPointer(this)] { return self->refreshShared(); };
    QCoro::Task<> refreshing = TaskScope::application().run(std::move(shared));
    co_await std::move(refreshing);
}

QCoro::Task<> FirebaseAuth::refreshShared()
{
    const QPointer self(this);
    // Another refresh is under way: wait for its signal and take over its outcome, error included,
    // instead of sending the refresh token a second time.
    if (refreshing_) {
        co_await qCoro(this, &FirebaseAuth::refreshFinished);
        if (!self) {
            throw AuthError("cancelled", "The authentication client was closed.");
        }
        if (refreshError_) {
            throw *refreshError_;
        }
        co_return;
    }
    refreshing_ = true;
    refreshError_.reset();
    QUrl url(settings_.secureTokenUrl + QStringLiteral("/v1/token"));
    if (!settings_.apiKey.isEmpty()) {
        url.setQuery(QStringLiteral("key=") + QString::fromUtf8(QUrl::toPercentEncoding(settings_.apiKey)));
    }
    const QueryItems form = {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                             {QStringLiteral("refresh_token"), QString::fromStdString(refreshToken_)}};
    std::optional<AuthError> failure;
    try {
        const HttpResponse response = co_await http_->postForm(url, form);
        if (!self) {
            throw AuthError("cancelled", "The authentication client was closed.");
        }
        if (!response.isSuccess()) {
            failure = errorOf(response);
        } else if (auto answer = parseJson(response.body);
                   answer && answer->is_object() && !jsonString(*answer, "id_token", "").empty()) {
            // This endpoint names its fields in snake case, unlike the camel case of the sign-in
            // answers. A missing refresh_token is passed on as empty, which keeps the old one.
            setTokens(jsonString(*answer, "id_token", ""), jsonString(*answer, "refresh_token", ""),
                      answer->contains("expires_in") ? (*answer)["expires_in"] : Json());
        } else {
            failure = AuthError("internal-error", "The secure-token service answered without a token.");
        }
    } catch (const HttpTimeoutError&) {
        failure = AuthError::network("The request timed out.");
    } catch (const HttpError& e) {
        failure = AuthError::network(e.message().toStdString());
    }
    // Needed again here because an HTTP exception skips the check inside the try block.
    if (!self) {
        throw AuthError("cancelled", "The authentication client was closed.");
    }
    // Only a rejected user loses the session; after a timeout the tokens stay for another try.
    // "user-disabled" keeps its code, while the others, such as "user-not-found", are reported as
    // "user-token-expired".
    if (failure && signsOut(failure->code())) {
        clearSession();
        failure = AuthError(failure->code() == "user-disabled" ? "user-disabled" : "user-token-expired",
                            "The user's credential is no longer valid. The user must sign in again.");
    }
    // The flag and the error must be set before the signal, because waiting callers read
    // refreshError_ when they resume.
    refreshing_ = false;
    refreshError_ = failure;
    emit refreshFinished();
    // Throws the local copy, as a handler of the signal may have changed the members.
    if (failure) {
        throw *failure;
    }
}

QCoro::Task<std::string> FirebaseAuth::getIdToken(bool forceRefresh)
{
    // Both are tested because restoreSession() sets refreshToken_ before there is a user.
    if (!user_ && refreshToken_.empty()) {
        co_return std::string();
    }
    // Refreshes ahead of the expiry: with a margin of 60,000 ms, a token that has 45,000 ms left
    // is already replaced.
    if (forceRefresh || idToken_.empty() || expiresAtMs_ - nowMs() < settings_.refreshMarginMs) {
        co_await refresh();
    }
    std::string token = idToken_; // a copy: co_return must not move the member away
    co_return token;
}

// The function holds only a weak pointer, so it does not keep the client alive. Its empty string
// reads the same as signed out.
std::function<QCoro::Task<std::string>()> FirebaseAuth::idTokenProvider()
{
    QPointer<FirebaseAuth> self(this);
    return [self]() -> QCoro::Task<std::string> {
        if (!self) {
            co_return std::string();
        }
        co_return co_await self->getIdToken();
    };
}

QCoro::Task<bool> FirebaseAuth::restoreSession()
{
    if (!credentials_) {
        co_return false;
    }
    std::optional<QString> stored;
    // A copy of the shared pointer keeps the store alive during the read, even if the client goes
    // away.
    const auto credentials = credentials_;
    const QPointer self(this);
    try {
        stored = co_await credentials->read(settings_.sessionKey);
    } catch (const std::exception&) {
        // A store that cannot be read is not an invalid session, so nothing is removed.
        co_return false;
    }
    if (!self || !stored) {
        co_return false;
    }
    auto session = parseJson(stored->toUtf8());
    const std::string refreshToken = session ? jsonString(*session, "refreshToken", "") : std::string();
    if (refreshToken.empty()) {
        // An entry without a refresh token can never restore a session, so it is removed.
        storeSecret(std::nullopt);
        co_return false;
    }
    // Set first because refreshShared() sends this member. The refresh then brings the ID token
    // that lookup() needs, so the order of these steps is fixed.
    refreshToken_ = refreshToken;
    try {
        co_await refresh();
        AuthUser user = co_await lookup();
        if (!self) {
            co_return false;
        }
        setUser(user);
        co_return true;
    } catch (const AuthError& error) {
        if (!self) {
            co_return false;
        }
        if (error.code() == "network-request-failed") {
            throw; // the session stays stored for the next try
        }
        clearSession();
        co_return false;
    }
}

} // namespace merovin::auth
