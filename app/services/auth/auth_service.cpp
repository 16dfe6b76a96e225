/*
 * Signs a person in by password, mailed link or code, Google or Apple, sees to the profile
 * document, and handles onboarding and sign-out. The sign-in paths run startFreshSignIn, then the
 * sign-in call, then the profile step, where ensureOAuthProfile asks the back end and may fall
 * back to ensureProfileFromClient. Links and codes are exchanged for a custom token and meet in
 * signInWithCustomTokenChecked. The pending browser flows, the proven mailbox and the hooks are
 * function-local statics, shared by the whole process. Recognised failures leave as AuthFailure
 * codes.
 */
#include "app/services/auth/auth_service.h"

#include "app/config/auth_endpoints.h"
#include "app/log/log_categories.h"
#include "app/services/auth/apple_desktop_auth_service.h"
#include "app/services/auth/authed_http.h"
#include "app/services/auth/google_desktop_auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>
#include <QPointer>

namespace merovin {

namespace {

// Points at the running Google flow without owning it. A QPointer turns null when its object is
// destroyed, so a late cancel finds nothing to call.
QPointer<GoogleDesktopAuthService>& pendingGoogle()
{
    static QPointer<GoogleDesktopAuthService> pending;
    return pending;
}

QPointer<AppleDesktopAuthService>& pendingApple()
{
    static QPointer<AppleDesktopAuthService> pending;
    return pending;
}

// The uid whose mailbox this run has seen proven by a mailed link or code; set in
// signInWithCustomTokenChecked, cleared when a new sign-in starts and at sign-out.
std::optional<QString>& mailboxProvenUid()
{
    static std::optional<QString> uid;
    return uid;
}

QUrl backendUrl(const QString& path)
{
    return QUrl(AuthEndpoints::current().backendUrl + path);
}

// Arguments are taken by value so that they live in the coroutine frame while send is awaited. The
// status is not judged here: a 401 or 500 comes back as a normal response for the caller to read.
QCoro::Task<HttpResponse> postJsonText(AuthService::Clients clients, QUrl url, HttpHeaders headers,
                                       std::optional<QByteArray> body, qint64 timeoutMs)
{
    HttpCall call;
    call.method = "POST";
    call.url = std::move(url);
    call.headers = std::move(headers);
    if (body) {
        call.body = *body;
    }
    call.timeoutMs = timeoutMs;
    co_return co_await clients->http().send(std::move(call));
}

// Swallows store failures, since callers such as startFreshSignIn and completeOnboarding await it
// without a catch of their own. The first removal that fails ends the loop.
QCoro::Task<> removeDefaultTemplatePreferences()
{
    try {
        const auto store = co_await PreferencesStore::open();
        for (const char* key :
             {"defaultTemplateId", "defaultTemplateData", "hasSelectedDefaultTemplate", "default_template_id"}) {
            co_await store->remove(QString::fromLatin1(key));
        }
    } catch (const std::exception&) {
        // The template choice is asked for again on the next sign-in.
    }
}

// Gives the link and code requests one form of the address, so the one a link was asked for and
// the one it is redeemed with agree even if typed in different case.
QString normalisedEmail(const QString& email)
{
    return email.trimmed().toLower();
}

// Without a token, which is what the default appCheckToken hook gives, the header is left out
// rather than sent empty.
HttpHeaders linkHeaders(const std::optional<QString>& appCheck)
{
    HttpHeaders headers{{"Content-Type", "application/json"}};
    if (appCheck && !appCheck->isEmpty()) {
        headers.set("X-Firebase-AppCheck", appCheck->toUtf8());
    }
    return headers;
}

// The signed-in person's API client with a token already fetched.
AuthedHttp personApi(const CloudClients& clients, const std::string& token)
{
    return clients.userApiWithToken(QString::fromStdString(token));
}

// A JSON POST of the app API with its own time limit.
AuthedHttp::Call jsonPost(QString path, Json body, qint64 timeoutMs)
{
    AuthedHttp::Call call;
    call.method = "POST";
    call.path = std::move(path);
    call.setBody(body);
    call.timeoutMs = timeoutMs;
    return call;
}

// A blank tax id is left out of the body; one made of spaces counts as blank because it is trimmed
// first.
Json defaultCompanyBody(const OnboardingAnswers& answers)
{
    Json body = {{"name", answers.companyName.trimmed().toStdString()}, {"country", answers.country.toStdString()}};
    if (!answers.taxId.trimmed().isEmpty()) {
        body["taxId"] = answers.taxId.trimmed().toStdString();
    }
    return body;
}

// displayName comes in separately because the caller's user was read before the name was changed.
Json issuerBody(const auth::AuthUser& user, const std::string& displayName, const OnboardingAnswers& answers)
{
    const Json person = {{"uid", user.uid},
                         {"companyName", answers.companyName.trimmed().toStdString()},
                         {"displayName", displayName},
                         {"phone", answers.phone.trimmed().toStdString()},
                         {"email", user.email}};
    return Json{{"user", person}};
}

} // namespace

AuthEvents& AuthEvents::instance()
{
    static AuthEvents events;
    return events;
}

// The functions used unless they are replaced through hooks(). profilePost has 10 seconds for one
// try and ensureOAuthProfile makes up to three; codePost has 15 seconds for its single request.
AuthService::Hooks AuthService::defaultHooks()
{
    Hooks hooks;
    hooks.profilePost = [](Clients clients, QUrl url, HttpHeaders headers, std::optional<QByteArray> body) {
        return postJsonText(std::move(clients), std::move(url), std::move(headers), std::move(body), 10'000);
    };
    hooks.passwordSignIn = [](Clients clients, QString email,
                              QString password) -> QCoro::Task<std::optional<auth::AuthUser>> {
        co_return co_await clients->auth().signInWithEmailAndPassword(email.toStdString(), password.toStdString());
    };
    hooks.credentialSignIn = [](Clients clients,
                                auth::OAuthCredential credential) -> QCoro::Task<std::optional<auth::AuthUser>> {
        co_return co_await clients->auth().signInWithCredential(std::move(credential));
    };
    hooks.customTokenSignIn = [](Clients clients, QString token) -> QCoro::Task<std::optional<auth::AuthUser>> {
        co_return co_await clients->auth().signInWithCustomToken(token.toStdString());
    };
    hooks.codePost = [](Clients clients, QUrl url, QByteArray body) {
        return postJsonText(std::move(clients), std::move(url), HttpHeaders{{"Content-Type", "application/json"}},
                            std::move(body), 15'000);
    };
    hooks.profileAfterCode = [](Clients clients, auth::AuthUser user) -> QCoro::Task<> {
        co_await ensureOAuthProfile(std::move(clients), user);
    };
    hooks.appCheckToken = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    hooks.emailLinkThroughServer = [] { return true; };
    hooks.signInForgetsTemplate = [] { return false; };
    hooks.clearDefaultTemplate = removeDefaultTemplatePreferences;
    hooks.appleDesktopService = [] { return std::make_unique<AppleDesktopAuthService>(); };
    hooks.appleThroughBrowser = [] { return true; };
    return hooks;
}

// Filled with the defaults on first use and returned by reference, so a replaced hook stays in
// force for later calls in the whole process.
AuthService::Hooks& AuthService::hooks()
{
    static Hooks hooks = defaultHooks();
    return hooks;
}

bool AuthService::hasSession(const CloudClients& clients)
{
    return clients.currentUser().has_value();
}

bool AuthService::mailboxProven(const QString& uid)
{
    return mailboxProvenUid() == uid;
}

// Runs before the sign-in call. Without the reset, a proof from an earlier link or code would
// still hold after a password sign-in of the same uid; signInWithCustomTokenChecked sets it anew
// afterwards.
QCoro::Task<> AuthService::startFreshSignIn()
{
    mailboxProvenUid().reset();
    if (hooks().signInForgetsTemplate && hooks().signInForgetsTemplate()) {
        co_await hooks().clearDefaultTemplate();
    }
}

QCoro::Task<> AuthService::sendPasswordReset(Clients clients, QString email)
{
    try {
        co_await clients->auth().sendPasswordResetEmail(email.trimmed().toStdString());
    } catch (const auth::AuthError& error) {
        throw AuthFailure(QString::fromStdString(error.code()));
    }
}

QCoro::Task<> AuthService::signInWithPassword(Clients clients, QString email, QString password)
{
    std::optional<auth::AuthUser> user;
    try {
        co_await startFreshSignIn();
        // The address is trimmed, but the password goes out as typed, since spaces may belong to
        // it.
        user = co_await hooks().passwordSignIn(clients, email.trimmed(), password);
    } catch (const auth::AuthError& error) {
        throw AuthFailure(QString::fromStdString(error.code()));
    }
    if (!user) {
        co_return;
    }
    // true marks a password sign-in, which keeps ensureOAuthProfile from writing the profile from
    // the client. A false result is not turned into an error: the person is signed in by then.
    co_await ensureOAuthProfile(clients, *user, true);
}

QCoro::Task<bool> AuthService::sendDesktopLoginLink(Clients clients, QString email, std::optional<QString> nonce,
                                                    std::optional<int> portSlot)
{
    const std::optional<QString> appCheck = co_await hooks().appCheckToken();
    const QString normalised = normalisedEmail(email);
    Json body = {{"email", normalised.toStdString()}, {"withCode", true}};
    // The hand-off fields go in together or not at all; with just one of nonce and portSlot the
    // request is the plain one.
    if (nonce && portSlot) {
        body["client"] = "desktop";
        body["portSlot"] = *portSlot;
        body["nonce"] = nonce->toStdString();
    }
    QCoro::Task<HttpResponse> sending =
        postJsonText(clients, backendUrl(QStringLiteral("/api/auth/login-link")), linkHeaders(appCheck),
                     QByteArray::fromStdString(body.dump()), 15'000);
    const HttpResponse response = co_await std::move(sending);
    if (response.status > 299) {
        throw AuthFailure(QStringLiteral("login-link-send-failed"));
    }
    // Stored in the normalised form and after the status check, so an address whose request was
    // refused is not remembered.
    try {
        const auto store = co_await PreferencesStore::open();
        co_await store->setString(QString::fromLatin1(kEmailForSignInKey), normalised);
    } catch (const std::exception&) {
        // Only a convenience for the next link.
    }
    const auto answer = parseJson(response.body);
    // True just for a JSON boolean true. An unreadable body or a missing field reads as no
    // hand-off, not as a failure, because the request itself was accepted.
    co_return answer && answer->is_object() && answer->contains("desktopHandoff") &&
        (*answer)["desktopHandoff"].is_boolean() && (*answer)["desktopHandoff"].get<bool>();
}

void AuthService::announceProvisioned(const QString& uid)
{
    emit AuthEvents::instance().profileProvisioned(uid);
}

// The shared end of the link and code sign-ins. logArea and noUserCode let each caller keep its
// own log category and failure code.
QCoro::Task<> AuthService::signInWithCustomTokenChecked(Clients clients, QString token,
                                                        const QLoggingCategory& (*logArea)(), QString noUserCode)
{
    std::optional<auth::AuthUser> user;
    try {
        co_await startFreshSignIn();
        user = co_await hooks().customTokenSignIn(clients, token);
    } catch (const auth::AuthError& error) {
        qCInfo(logArea).noquote() << QStringLiteral("signInWithCustomToken ") + QString::fromStdString(error.code());
        throw AuthFailure(QString::fromStdString(error.code()));
    }
    if (!user) {
        throw AuthFailure(noUserCode);
    }
    // The back end issued this token for the address it mailed: the mailbox is proven.
    mailboxProvenUid() = QString::fromStdString(user->uid);
    co_await hooks().profileAfterCode(clients, *user);
}

QCoro::Task<> AuthService::completeSignInWithEmailLink(Clients clients, QString email, QString link)
{
    const std::optional<QString> appCheck = co_await hooks().appCheckToken();
    const Json body = {{"email", normalisedEmail(email).toStdString()}, {"link", link.trimmed().toStdString()}};
    HttpResponse response;
    // The try covers the request alone; an AuthFailure from the later sign-in would otherwise be
    // reported as a network failure. A time-out gets a code of its own, so it is caught ahead of
    // the general handler.
    try {
        QCoro::Task<HttpResponse> asking =
            postJsonText(clients, backendUrl(QStringLiteral("/api/auth/desktop/email-link-token")),
                         linkHeaders(appCheck), QByteArray::fromStdString(body.dump()), 20'000);
        response = co_await std::move(asking);
    } catch (const TimeoutError&) {
        throw AuthFailure(QStringLiteral("email-link-token-failed"));
    } catch (const std::exception&) {
        throw AuthFailure(QStringLiteral("network-request-failed"));
    }
    if (response.status == 200) {
        const auto answer = parseJson(response.body);
        const std::string token = answer && answer->is_object() ? jsonString(*answer, "customToken", "") : "";
        if (token.empty()) {
            qCInfo(lcEmailLink).noquote() << QStringLiteral("email-link-token 200 without a token");
            throw AuthFailure(QStringLiteral("email-link-token-failed"));
        }
        co_await signInWithCustomTokenChecked(clients, QString::fromStdString(token), lcEmailLink,
                                              QStringLiteral("email-link-token-failed"));
        co_return;
    }
    if (response.status == 401) {
        throw AuthFailure(QStringLiteral("expired-action-code"));
    }
    if (response.status == 429) {
        throw AuthFailure(QStringLiteral("too-many-requests"));
    }
    qCInfo(lcEmailLink).noquote() << QStringLiteral("email-link-token ") + QString::number(response.status);
    throw AuthFailure(QStringLiteral("email-link-token-failed"));
}

QCoro::Task<> AuthService::signInWithEmailCode(Clients clients, QString code, QString email)
{
    QString digits;
    // Keeps ASCII digits alone, so '123 456' and '123-456' both become 123456; digits of other
    // scripts are dropped.
    for (const QChar c : code) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits.append(c);
        }
    }
    const Json body = {{"email", normalisedEmail(email).toStdString()}, {"code", digits.toStdString()}};
    HttpResponse response;
    try {
        response = co_await hooks().codePost(clients, backendUrl(QStringLiteral("/api/auth/login-code")),
                                             QByteArray::fromStdString(body.dump()));
    } catch (const std::exception&) {
        throw AuthFailure(QStringLiteral("network-request-failed"));
    }
    const auto answer = parseJson(response.body);
    const bool isObject = answer && answer->is_object();
    const std::string token = isObject ? jsonString(*answer, "customToken", "") : "";
    const std::string error = isObject ? jsonString(*answer, "error", "") : "";
    // A 200 without a token is not a success: it falls through to the error codes and, with no
    // known error text, ends as login-code-failed.
    if (response.status == 200 && !token.empty()) {
        co_await signInWithCustomTokenChecked(clients, QString::fromStdString(token), lcEmailCode,
                                              QStringLiteral("login-code-failed"));
        co_return;
    }
    qCInfo(lcEmailCode).noquote() << QStringLiteral("login-code ") + QString::number(response.status);
    // The body's error is read next to the status, so a limit on attempts is recognised in either
    // form.
    if (response.status == 429 || error == "too_many_attempts") {
        throw AuthFailure(QStringLiteral("too-many-requests"));
    }
    if (error == "user_disabled") {
        throw AuthFailure(QStringLiteral("user-disabled"));
    }
    if (error == "invalid_code" || error == "invalid_request") {
        throw AuthFailure(QStringLiteral("invalid-email-code"));
    }
    throw AuthFailure(QStringLiteral("login-code-failed"));
}

QCoro::Task<> AuthService::signInWithGoogle(Clients clients, QString closeMessage, std::function<void()> onHandoff)
{
    auto service = std::make_unique<GoogleDesktopAuthService>();
    pendingGoogle() = service.get();
    // Mapped failures are stored and thrown after the shared clean-up; the last handler cleans up
    // itself and passes what it caught on unchanged.
    std::exception_ptr failure;
    try {
        const std::optional<GoogleDesktopTokens> tokens = co_await service->authorize(closeMessage, onHandoff);
        if (tokens) {
            // Reached only with tokens, so a browser flow that is given up leaves the mailbox
            // proof and the template choice as they were.
            co_await startFreshSignIn();
            const auth::AuthUser user = co_await clients->auth().signInWithCredential(
                auth::OAuthCredential::google(tokens->idToken.toStdString()));
            co_await ensureOAuthProfile(clients, user);
        }
    } catch (const GoogleDesktopAuthException& error) {
        const QString detail = error.detail().value_or(QString());
        qCInfo(lcGoogleAuth).noquote() << error.code() + QLatin1Char(' ') + detail;
        qCDebug(lcAuth).noquote() << "Windows Google sign-in:" << error.code() << detail;
        failure = std::make_exception_ptr(AuthFailure(error.code()));
    } catch (const auth::AuthError& error) {
        const QString code = QString::fromStdString(error.code());
        const QString message = QString::fromStdString(error.message());
        qCInfo(lcGoogleAuth).noquote() << QStringLiteral("signInWithCredential ") + code + QStringLiteral(" / ") +
                                              message;
        // A rejected audience is recognised by the message text, not the code: a message with
        // 'Audience' in it turns into google-audience-rejected whatever its code, and others keep
        // theirs.
        const QString lower = message.toLower();
        const bool audience =
            lower.contains(QLatin1String("audience")) || lower.contains(QLatin1String("not authorized to be used"));
        failure = std::make_exception_ptr(AuthFailure(audience ? QStringLiteral("google-audience-rejected") : code));
    } catch (...) {
        pendingGoogle() = nullptr;
        service->dispose();
        throw;
    }
    pendingGoogle() = nullptr;
    service->dispose();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void AuthService::cancelPendingGoogleSignIn()
{
    // Asks the flow to stop and no more; the pointer and the service are cleaned up by
    // signInWithGoogle when its wait ends.
    if (pendingGoogle()) {
        pendingGoogle()->cancel();
    }
}

QCoro::Task<> AuthService::signInWithApple(Clients clients, QString closeMessage, std::function<void()> onHandoff)
{
    std::unique_ptr<AppleDesktopAuthService> service = hooks().appleDesktopService();
    pendingApple() = service.get();
    std::exception_ptr failure;
    try {
        const std::optional<AppleDesktopResult> result = co_await service->authorize(closeMessage, onHandoff);
        if (result) {
            // The raw nonce goes along because the token carries its SHA-256 hash: the service
            // hashes the raw value and compares.
            const auth::OAuthCredential credential =
                auth::OAuthCredential::apple(result->idToken.toStdString(), result->rawNonce.toStdString());
            co_await startFreshSignIn();
            const std::optional<auth::AuthUser> user = co_await hooks().credentialSignIn(clients, credential);
            if (!user) {
                throw AuthFailure(QStringLiteral("apple-signin-failed"));
            }
            // Apple sends a name on the first authorization alone, so it is saved when it arrives,
            // but not over a display name the account already has.
            if (result->name && user->displayName.empty()) {
                try {
                    QCoro::Task<auth::AuthUser> naming =
                        clients->auth().updateProfile(result->name->toStdString(), std::nullopt);
                    co_await std::move(naming);
                } catch (const std::exception&) {
                    // The name is only a convenience.
                }
            }
            co_await ensureOAuthProfile(clients, *user);
        }
    } catch (const AppleDesktopAuthException& error) {
        const QString detail = error.detail().value_or(QString());
        qCInfo(lcAppleAuth).noquote() << error.code() + QLatin1Char(' ') + detail;
        qCDebug(lcAuth).noquote() << "Windows Apple sign-in:" << error.code() << detail;
        failure = std::make_exception_ptr(AuthFailure(error.code()));
    } catch (const auth::AuthError& error) {
        const QString code = QString::fromStdString(error.code());
        const QString message = QString::fromStdString(error.message());
        qCInfo(lcAppleAuth).noquote() << QStringLiteral("signInWithCredential ") + code + QStringLiteral(" / ") +
                                             message;
        qCDebug(lcAuth).noquote() << "Windows Apple signInWithCredential:" << code << "/" << message;
        // invalid-credential would read 'Incorrect email or password.' in authErrorMessage, which
        // does not fit a sign-in without a password, so it becomes apple-signin-failed with
        // Apple's own text.
        failure = std::make_exception_ptr(
            AuthFailure(code == QLatin1String("invalid-credential") ? QStringLiteral("apple-signin-failed") : code));
    } catch (...) {
        pendingApple() = nullptr;
        service->dispose();
        throw;
    }
    pendingApple() = nullptr;
    service->dispose();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void AuthService::cancelPendingAppleSignIn()
{
    if (pendingApple()) {
        pendingApple()->cancel();
    }
}

// The document update must succeed; what comes after onSaved is best effort, so a failed name
// change, company or issuer request leaves the onboarding done.
QCoro::Task<> AuthService::completeOnboarding(Clients clients, OnboardingAnswers answers,
                                              std::function<void(firestore::Map)> onSaved)
{
    const std::optional<auth::AuthUser> user = clients ? clients->currentUser() : std::nullopt;
    if (!user) {
        throw AuthFailure(QStringLiteral("user-not-found"));
    }
    const firestore::Map profile = onboardingProfileMap(answers, Clock::instance().nowMs());
    firestore::DocumentReference document = clients->firestore().doc("users/" + user->uid);
    try {
        try {
            // Three slow tries of 10 seconds with their pauses can take 32.1 seconds, so 20
            // seconds may cut this short. The inner catch keeps that from being reported, and the
            // update below then decides.
            co_await withTimeout(ensureOAuthProfile(clients, *user), 20'000);
        } catch (const TimeoutError&) {
            // Goes on as if no profile were found.
        }
        // update fails on a missing document, which is why the profile step comes first. A
        // time-out here does reach the outer handler and becomes onboarding-save-timeout.
        co_await withTimeout(document.update(profile), 15'000);
    } catch (const TimeoutError&) {
        throw AuthFailure(QStringLiteral("onboarding-save-timeout"));
    } catch (const firestore::FirestoreError& error) {
        throw AuthFailure(QString::fromStdString(error.code()));
    } catch (const auth::AuthError& error) {
        throw AuthFailure(QString::fromStdString(error.code()));
    }
    // Called as soon as the data is stored, before the remaining requests, so the caller can go on
    // without waiting for them.
    if (onSaved) {
        onSaved(profile);
    }
    const QString fullName = answers.fullName.trimmed();
    if (!fullName.isEmpty()) {
        try {
            QCoro::Task<auth::AuthUser> naming = clients->auth().updateProfile(fullName.toStdString(), std::nullopt);
            co_await std::move(naming);
        } catch (const std::exception&) {
            // The document carries the name already.
        }
    }
    co_await hooks().clearDefaultTemplate();

    try {
        const std::string token = co_await clients->auth().getIdToken();
        const AuthedHttp api = personApi(*clients, token);
        AuthedHttp::Call call =
            jsonPost(QStringLiteral("/companies/ensure-default"), defaultCompanyBody(answers), 20'000);
        co_await api.send(std::move(call));
    } catch (const std::exception& error) {
        qCDebug(lcAuth).noquote() << "companies/ensure-default error:" << error.what();
    }

    try {
        // Read afresh from the server because the key is issued there.
        const firestore::DocumentSnapshot snapshot =
            co_await withTimeout(document.get(firestore::Source::serverNoStore), 10'000);
        // An account without a key, or with one that is not a string, skips the issuer request
        // without an error.
        const firestore::Value* key = snapshot.exists() ? snapshot.data().find("apiKey") : nullptr;
        if (key && key->isString() && !key->asString().empty()) {
            // Asked again because updateProfile may have set a new name since user was copied at
            // the start.
            const std::optional<auth::AuthUser> current = clients->currentUser();
            const Json body = issuerBody(*user, current ? current->displayName : std::string(), answers);
            const AuthedHttp owner = clients->ownerApi(QString::fromStdString(key->asString()));
            // No limit of its own: the client's longest wait.
            AuthedHttp::Call call = jsonPost(QStringLiteral("/google/issuer"), body, 120'000);
            co_await owner.send(std::move(call));
        }
    } catch (const std::exception& error) {
        qCDebug(lcAuth).noquote() << "google/issuer error:" << error.what();
    }
}

QCoro::Task<> AuthService::signOut(Clients clients)
{
    // The session ends even when the caller goes meanwhile: only its wait ends then.
    auto ending = [clients]() -> QCoro::Task<> {
        try {
            co_await hooks().clearDefaultTemplate();
        } catch (const std::exception&) {
            // Sign-out goes on without it.
        }
        // Dropped even when clients is null or not initialised; just the session and the cached
        // data need the client.
        mailboxProvenUid().reset();
        if (clients && clients->isInitialized()) {
            clients->auth().signOut();
            dropCachedAccountSecrets(*clients);
        }
    };
    QCoro::Task<> run = TaskScope::application().run(std::move(ending));
    co_await std::move(run);
}

void AuthService::dropCachedAccountSecrets(const CloudClients& clients)
{
    if (!clients.isInitialized()) {
        return;
    }
    try {
        clients.firestore().dropUncachedFields();
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "cached account keys could not be removed:" << error.what();
    }
}

// Accepts just a JSON true: {"filled": "true"} and {"filled": 1} give false, as does a missing
// field or a body that is not JSON.
bool AuthService::profileResponseFilled(const QByteArray& body)
{
    const auto json = parseJson(body);
    return json && json->is_object() && json->contains("filled") && (*json)["filled"].is_boolean() &&
           (*json)["filled"].get<bool>();
}

// Makes up to three requests, with pauses of 700 and 1400 ms in between. A 201 or 200 ends it with
// true; a 401, a changed user or a missing token ends the tries early; other answers and failed
// requests lead to the next try.
QCoro::Task<bool> AuthService::ensureOAuthProfile(Clients clients, auth::AuthUser user, bool viaPassword)
{
    const QString uid = QString::fromStdString(user.uid);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            co_await Clock::instance().sleep(700 * attempt);
        }
        std::string token;
        try {
            // Checked again on each try, as the person may have changed during the pause and
            // getIdToken would then give somebody else's token.
            const std::optional<auth::AuthUser> current = clients->currentUser();
            if (!current || current->uid != user.uid) {
                break;
            }
            token = co_await clients->auth().getIdToken();
        } catch (const std::exception&) {
            break;
        }
        if (token.empty()) {
            break;
        }
        const AuthedHttp api = personApi(*clients, token);
        HttpHeaders headers = co_await api.authHeaders();
        if (viaPassword) {
            headers.set("X-Merovin-Sign-In", "password");
        }
        try {
            QCoro::Task<HttpResponse> posting =
                hooks().profilePost(clients, backendUrl(QStringLiteral("/api/auth/profile")), headers, std::nullopt);
            const HttpResponse response = co_await std::move(posting);
            // 201 means that the profile is new: an old template choice is cleared before
            // listeners hear of it. A 200 is announced only when the back end reports that it
            // filled the profile.
            if (response.status == 201) {
                co_await hooks().clearDefaultTemplate();
                announceProvisioned(uid);
                co_return true;
            }
            if (response.status == 200) {
                if (profileResponseFilled(response.body)) {
                    announceProvisioned(uid);
                }
                co_return true;
            }
            // A refused token is not tried again here; the fallback starts with a forced refresh
            // instead.
            if (response.status == 401) {
                break;
            }
        } catch (const std::exception&) {
            // The next attempt.
        }
    }
    // Password sign-ins stop here, so their profiles come from the back end alone; the other ways
    // may still write the document themselves.
    if (viaPassword) {
        co_return false;
    }
    co_return co_await ensureProfileFromClient(std::move(clients), user);
}

QCoro::Task<bool> AuthService::ensureProfileFromClient(Clients clients, auth::AuthUser user)
{
    try {
        // true forces a fresh token, so the Firestore calls do not go out with one the back end
        // has just refused.
        co_await clients->auth().getIdToken(true);
        firestore::DocumentReference document = clients->firestore().doc("users/" + user.uid);
        const firestore::DocumentSnapshot snapshot = co_await document.get(firestore::Source::serverNoStore);
        // set replaces a whole document, so an existing profile has to end the method before it;
        // asking the server keeps a stale cache from hiding one.
        if (snapshot.exists()) {
            co_return true;
        }
        const qint64 now = Clock::instance().nowMs();
        // No API key here: keys are issued by the back end, never chosen by the client.
        firestore::Map data{{"uid", user.uid},
                            {"email", user.email},
                            {"displayName", user.displayName},
                            {"photoURL", user.photoUrl},
                            {"companyName", ""},
                            {"phone", nullptr},
                            {"country", ""},
                            {"needsOnboarding", true},
                            {"created", firestore::Value(static_cast<int64_t>(now))},
                            {"updated", firestore::Value(static_cast<int64_t>(now))},
                            {"signupSource", "app"}};
        QCoro::Task<> storing = document.set(std::move(data));
        co_await std::move(storing);
        co_await hooks().clearDefaultTemplate();
        // Announced after the write has finished, so listeners find the document in place.
        announceProvisioned(QString::fromStdString(user.uid));
        co_return true;
    } catch (const std::exception&) {
        // A failed fallback is reported as false rather than thrown, so the sign-in itself stands.
        co_return false;
    }
}

} // namespace merovin
