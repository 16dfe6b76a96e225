/*
 * Signs a person in with Google by opening the authorize page in the browser and catching the
 * redirect on a local port. authorize() drives the flow: it opens the listener, launches the
 * browser, suspends on wait_ and then trades the returned code for an ID token in exchange(). The
 * wait is ended by handle() with the redirect URL, or by the timer or cancel() with no value.
 * Copies of the wait share one result, so each party completes its own copy while authorize()
 * awaits another. The listener must be up before the redirect URI is built, because the port is
 * known only then.
 */
#include "app/services/auth/google_desktop_auth_service.h"

#include "app/config/auth_endpoints.h"
#include "app/log/log_categories.h"
#include "app/services/auth/desktop_login_link_service.h"
#include "platform/http/http_client.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QUrlQuery>

namespace merovin {

namespace {

// These 66 characters need no percent-encoding in a URL, so a verifier or state made of them
// travels unchanged.
const QString kUnreserved = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");

// Gives an empty string when the body is not a JSON object or has no "error" text, which
// exchange() then treats as an error it does not retry.
QString errorOf(const QByteArray& body)
{
    const auto json = parseJson(body);
    return json && json->is_object() ? QString::fromStdString(jsonString(*json, "error", "")) : QString();
}

} // namespace

// The base class is initialized before the members, so code and detail are still intact when the
// message is built and are moved from only afterwards.
GoogleDesktopAuthException::GoogleDesktopAuthException(QString code, std::optional<QString> detail)
    : Error({"google_sign_in", code.toStdString()},
            ("GoogleDesktopAuthException(" + code + "): " + detail.value_or(QString())).toStdString()),
      code_(std::move(code)), detail_(std::move(detail))
{
}

GoogleDesktopAuthService::Launcher GoogleDesktopAuthService::defaultLaunch = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};

// The client id is copied here for the check in authorize() and for exchange(); isConfigured() and
// buildAuthorizeUrl() read the current configuration instead.
GoogleDesktopAuthService::GoogleDesktopAuthService()
    : http_(std::make_unique<HttpClient>()), clientId_(AuthEndpoints::current().googleClientId)
{
}

GoogleDesktopAuthService::~GoogleDesktopAuthService()
{
    dispose();
}

bool GoogleDesktopAuthService::isConfigured()
{
    return !AuthEndpoints::current().googleClientId.trimmed().isEmpty();
}

QCoro::Task<bool> GoogleDesktopAuthService::probeCapability()
{
    if (!isConfigured()) {
        co_return false;
    }
    LoopbackHttpServer probe([](HttpRequest) -> QCoro::Task<HttpResponse> { co_return HttpResponse::empty(404); });
    // Port 0 lets the system pick a free port, so a busy port number cannot fail the probe. The
    // listener is closed again at once, and the result holds only for this moment.
    if (!probe.listen(quint16(0))) {
        qCDebug(lcAuth).noquote() << "GoogleDesktopAuth: loopback probe failed:" << probe.errorString();
        co_return false;
    }
    probe.stop();
    co_return true;
}

QString GoogleDesktopAuthService::randomUrlSafe(int length)
{
    return secureRandomFrom(kUnreserved, length);
}

QString GoogleDesktopAuthService::codeChallengeS256(const QString& verifier)
{
    // The digest is 32 bytes, which base64 turns into 44 characters including one "="; without the
    // padding the challenge has 43. Latin-1 loses nothing here because the verifiers from
    // randomUrlSafe() are plain ASCII.
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl GoogleDesktopAuthService::buildAuthorizeUrl(const QString& challenge, const QString& redirectUri,
                                                 const QString& state)
{
    QUrl url(AuthEndpoints::current().googleAuthorizeUrl);
    const QueryItems items = {{QStringLiteral("client_id"), AuthEndpoints::current().googleClientId},
                              {QStringLiteral("redirect_uri"), redirectUri},
                              {QStringLiteral("response_type"), QStringLiteral("code")},
                              {QStringLiteral("scope"), QStringLiteral("openid email profile")},
                              {QStringLiteral("code_challenge"), challenge},
                              {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                              {QStringLiteral("state"), state},
                              {QStringLiteral("prompt"), QStringLiteral("select_account")}};
    // Strict mode takes the query as encodeQuery() wrote it, where the tolerant default would try
    // to correct stray percent signs.
    url.setQuery(QString::fromLatin1(encodeQuery(items)), QUrl::StrictMode);
    return url;
}

HttpResponse GoogleDesktopAuthService::handle(const HttpRequest& request)
{
    // The wait is gone after dispose() and completed after a timeout or cancel(), so a browser
    // that comes back late gets a 404.
    if (handled_ || !wait_ || wait_->isCompleted()) {
        return DesktopLoginLinkService::pageResponse(404, QStringLiteral("Not found"));
    }
    const QString state = request.queryValue(QStringLiteral("state")).value_or(QString());
    // The state ties the redirect to the browser page this object opened. Whether the query
    // carries a code or an error is left to authorize().
    if (request.method != "GET" || request.rawPath != "/google/callback" || state_.isEmpty() || state != state_) {
        return DesktopLoginLinkService::pageResponse(404, QStringLiteral("Not found"));
    }
    // Set before the completion is queued, so a repeated request, such as a page reload, is
    // refused even while the wait is still open.
    handled_ = true;
    // The request target holds only path and query; the prefix makes it an absolute URL that QUrl
    // can parse. authorize() reads just the query, so the missing port does not matter.
    QUrl received(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(request.target));
    auto wait = *wait_;
    auto onHandoff = onHandoff_;
    // The answer goes out first; then the window is raised and the wait ends.
    QMetaObject::invokeMethod(
        this,
        [wait, onHandoff, received]() mutable {
            if (onHandoff) {
                onHandoff();
            }
            wait.complete(received);
        },
        Qt::QueuedConnection);
    return DesktopLoginLinkService::pageResponse(200, successText_);
}

// Failures before the browser is launched throw directly. From the launch on, the try block makes
// sure that the listener and the timer are released whether the flow returns or throws.
QCoro::Task<std::optional<GoogleDesktopTokens>> GoogleDesktopAuthService::authorize(QString successText,
                                                                                    std::function<void()> onHandoff)
{
    dispose();
    handled_ = false;
    if (clientId_.trimmed().isEmpty()) {
        throw GoogleDesktopAuthException(QStringLiteral("google-unsupported-platform"));
    }
    successText_ = std::move(successText);
    onHandoff_ = std::move(onHandoff);
    server_ = std::make_unique<LoopbackHttpServer>(
        [this](HttpRequest request) -> QCoro::Task<HttpResponse> { co_return handle(request); },
        DesktopLoginLinkService::listenerOptions());
    if (!server_->listen(quint16(0))) {
        // The error text has to be read before the reset destroys the server that holds it.
        const QString message = server_->errorString();
        server_.reset();
        throw GoogleDesktopAuthException(QStringLiteral("google-loopback-blocked"),
                                         message.isEmpty() ? std::nullopt : std::optional<QString>(message));
    }
    // The same string goes into the authorize URL and the token request, since the token endpoint
    // compares the two. With port 50123 it ends in ":50123/google/callback".
    const QString redirectUri =
        QStringLiteral("http://127.0.0.1:") + QString::number(server_->port()) + QStringLiteral("/google/callback");
    // 64 characters lie within the 43 to 128 that PKCE allows. The verifier stays in this
    // coroutine, and only its hash goes to the browser.
    const QString verifier = randomUrlSafe(64);
    state_ = randomUrlSafe(32);
    // The wait and the state must exist before the browser opens, because handle() refuses
    // requests without them.
    wait_.emplace();
    auto wait = *wait_;
    timer_ = Clock::instance().singleShot(kWaitMs, [wait]() mutable { wait.complete(std::nullopt); });
    std::optional<QUrl> redirect;
    try {
        const Launcher launch = defaultLaunch;
        if (!launch || !launch(buildAuthorizeUrl(codeChallengeS256(verifier), redirectUri, state_))) {
            throw GoogleDesktopAuthException(QStringLiteral("google-browser-unavailable"));
        }
        redirect = co_await wait.wait();
        // No value means that the timer fired or cancel() was called; the caller cannot tell
        // which.
        if (!redirect) {
            dispose();
            co_return std::nullopt;
        }
        const QUrlQuery query(*redirect);
        if (query.hasQueryItem(QStringLiteral("error"))) {
            const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
            // A person who declines is not a failure and ends like a cancelled wait. Another
            // error, such as server_error, is thrown with its text as the detail.
            if (error == QLatin1String("access_denied")) {
                dispose();
                co_return std::nullopt;
            }
            throw GoogleDesktopAuthException(QStringLiteral("google-authorize-failed"), error);
        }
        const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        if (code.isEmpty()) {
            throw GoogleDesktopAuthException(QStringLiteral("google-authorize-failed"),
                                             QStringLiteral("callback carried no code"));
        }
        GoogleDesktopTokens tokens = co_await exchange(code, verifier, redirectUri);
        dispose();
        co_return tokens;
    } catch (...) {
        dispose();
        throw;
    }
}

// Posts the code once without the client secret and, for certain refusals, once more with it.
// Transport failures, refusals and unusable answers leave as google-token-exchange-failed.
QCoro::Task<GoogleDesktopTokens> GoogleDesktopAuthService::exchange(QString code, QString verifier, QString redirectUri)
{
    const AuthEndpoints endpoints = AuthEndpoints::current();
    QueryItems form = {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                       {QStringLiteral("code"), code},
                       {QStringLiteral("client_id"), clientId_},
                       {QStringLiteral("code_verifier"), verifier},
                       {QStringLiteral("redirect_uri"), redirectUri}};
    // The coroutine reads its captures through this lambda object, so the lambda must outlive the
    // call; it does, as each call is awaited here. The fields are copied per call, which leaves
    // the form free to be extended for a second attempt.
    auto post = [this, url = QUrl(endpoints.googleTokenUrl)](QueryItems fields) -> QCoro::Task<HttpResponse> {
        HttpCall call;
        call.method = "POST";
        call.url = url;
        call.headers.set("Content-Type", "application/x-www-form-urlencoded");
        call.body = encodeFormBody(fields);
        call.timeoutMs = kTokenRequestMs;
        try {
            // Handlers are tried in order, so the timeout stands first to get its own wording.
            co_return co_await http_->send(call);
        } catch (const HttpTimeoutError&) {
            throw GoogleDesktopAuthException(QStringLiteral("google-token-exchange-failed"),
                                             QStringLiteral("token endpoint timed out"));
        } catch (const HttpError& error) {
            throw GoogleDesktopAuthException(QStringLiteral("google-token-exchange-failed"), error.message());
        }
    };
    HttpResponse response = co_await post(form);
    if (response.status >= 300) {
        const QString error = errorOf(response.body);
        // Only these two errors suggest that the secret was missed. An invalid_grant, for example,
        // means the code itself was refused, so the secret would not help.
        if ((error == QLatin1String("invalid_request") || error == QLatin1String("invalid_client")) &&
            !endpoints.googleClientSecret.isEmpty()) {
            qCDebug(lcAuth).noquote() << "GoogleDesktopAuth: secret-less exchange refused (" + error +
                                             "); retrying with the client secret";
            form.append({QStringLiteral("client_secret"), endpoints.googleClientSecret});
            response = co_await post(form);
        }
    }
    // Judges the last answer received, be it the first attempt or the retry.
    if (response.status >= 300) {
        qCDebug(lcAuth).noquote() << "GoogleDesktopAuth: token exchange" << response.status;
        throw GoogleDesktopAuthException(QStringLiteral("google-token-exchange-failed"),
                                         QString::fromUtf8(response.body));
    }
    const auto json = parseJson(response.body);
    if (!json || !json->is_object()) {
        throw GoogleDesktopAuthException(QStringLiteral("google-token-exchange-failed"),
                                         QStringLiteral("unreadable token response"));
    }
    const std::string idToken = jsonString(*json, "id_token", "");
    if (idToken.empty()) {
        throw GoogleDesktopAuthException(QStringLiteral("google-token-exchange-failed"),
                                         QStringLiteral("no id_token in response (lost the openid scope?)"));
    }
    co_return GoogleDesktopTokens{QString::fromStdString(idToken)};
}

// Only ends the wait; authorize() then resumes, closes the listener and returns no tokens. Once a
// redirect has arrived this does nothing, and a running exchange goes on.
void GoogleDesktopAuthService::cancel()
{
    if (wait_ && !wait_->isCompleted()) {
        wait_->complete(std::nullopt);
    }
}

// May be called repeatedly. Without a wait, handle() refuses requests; handled_ and the state keep
// their values until the next authorize().
void GoogleDesktopAuthService::dispose()
{
    timer_.cancel();
    wait_.reset();
    if (server_) {
        server_->stop();
        server_.reset();
    }
}

} // namespace merovin
