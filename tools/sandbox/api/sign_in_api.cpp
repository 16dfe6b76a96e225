/*
 * Runs two sign-in flows on maps held in memory. For mail sign-in, loginLink stores one pending
 * entry per address with a six-digit code and a link code; linkToken or loginCode redeems it, and
 * both end in customTokenFor, which finds or makes the account and mints a token. For OAuth,
 * handleAuthorize stores a code bound to client, redirect and PKCE challenge, which handleToken
 * checks before it mints an ID token. The profile and Apple callback endpoints use neither flow.
 * setBaseUrl has to run before links are mailed, since they start with that address.
 */
#include "tools/sandbox/api/sign_in_api.h"

#include "platform/http/url_path.h"
#include "tools/sandbox/core/digest.h"
#include "tools/sandbox/core/secret_file.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace merovin::sandbox {

namespace {

HttpResponse errorAnswer(int status, const char* error)
{
    return HttpResponse::json(status, {{"error", error}});
}

QString str(const Json& body, const char* key)
{
    return QString::fromStdString(jsonString(body, key, ""));
}

QString sixDigits()
{
    // bounded excludes its upper limit, so values run from 0 to 999999. The padding turns 42 into
    // "000042"; loginCode refuses anything that is not six characters long.
    return QString::number(QRandomGenerator::system()->bounded(1'000'000)).rightJustified(6, QLatin1Char('0'));
}

bool isLoopbackRedirect(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1") &&
           url.port() > 0;
}

} // namespace

// The services are kept as references, so they must outlive this object.
SignInApi::SignInApi(AccountStore& accounts, AuthService& auth, const TokenIssuer& tokens, DocumentStore& documents,
                     const SandboxClock& clock)
    : accounts_(accounts), auth_(auth), tokens_(tokens), documents_(documents), clock_(clock)
{
}

HttpResponse SignInApi::handleAuth(const HttpRequest& request, const QStringList& segments)
{
    const QString path = segments.join(QLatin1Char('/'));
    // The method is tested before the path, so a GET to an unknown path answers 405 and not 404.
    if (request.method != "POST") {
        return errorAnswer(405, "method_not_allowed");
    }
    if (path == QLatin1String("profile")) {
        return profile(request);
    }
    if (path == QLatin1String("login-link")) {
        return loginLink(request);
    }
    if (path == QLatin1String("desktop/email-link-token")) {
        return linkToken(request);
    }
    if (path == QLatin1String("login-code")) {
        return loginCode(request);
    }
    if (path == QLatin1String("apple/callback")) {
        return appleCallback(request);
    }
    return errorAnswer(404, "not_found");
}

// The first call of a user creates the users document and answers 201. Later calls only read it
// and answer 200, with filled true once companyName is a non-empty string.
HttpResponse SignInApi::profile(const HttpRequest& request)
{
    const IdTokenCheck check = tokens_.verifyIdToken(bearerToken(request));
    if (check.outcome != IdTokenCheck::Outcome::valid) {
        return errorAnswer(401, "unauthenticated");
    }
    const std::string path = "users/" + check.uid.toStdString();
    if (const auto existing = documents_.get(path)) {
        const firestore::Value* company = existing->fields.find("companyName");
        const bool filled = company && company->isString() && !company->asString().empty();
        return HttpResponse::json(200, {{"filled", filled}});
    }
    // The account may be absent even though the token is valid; the copied fields are then empty
    // strings.
    const auto account = accounts_.byUid(check.uid);
    const qint64 now = clock_.nowMs();
    StoredDocument document;
    document.path = path;
    // companyName starts empty, so later calls keep answering filled false until something else
    // writes a name.
    document.fields = firestore::Map{{"uid", check.uid.toStdString()},
                                     {"email", account ? account->email.toStdString() : std::string()},
                                     {"displayName", account ? account->displayName.toStdString() : std::string()},
                                     {"photoURL", account ? account->photoUrl.toStdString() : std::string()},
                                     {"companyName", ""},
                                     {"phone", nullptr},
                                     {"country", ""},
                                     {"needsOnboarding", true},
                                     // The account's API key is issued here, never chosen by a client.
                                     {"apiKey", randomToken(24).toStdString()},
                                     {"created", static_cast<int64_t>(now)},
                                     {"updated", static_cast<int64_t>(now)},
                                     {"signupSource", "app"}};
    document.createTime = firestore::Timestamp::fromMillis(now);
    document.updateTime = document.createTime;
    documents_.put(document);
    return HttpResponse::json(201, {{"filled", false}});
}

HttpResponse SignInApi::loginLink(const HttpRequest& request)
{
    const auto body = request.jsonBody();
    const QString email = body ? str(*body, "email").trimmed().toLower() : QString();
    if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
        return errorAnswer(400, "invalid_request");
    }
    PendingCode pending;
    pending.code = sixDigits();
    pending.linkCode = accounts_.issueOobCode(email, QStringLiteral("EMAIL_SIGNIN"), clock_.nowMs());
    pending.expiresAtMs = clock_.nowMs() + kCodeLifetimeMs;
    // Replaces an earlier entry for this address, so the code and link of the previous mail stop
    // working at once. wrongCodes_ is left as it is.
    codes_[email] = pending;
    QueryItems linkQuery = {{QStringLiteral("mode"), QStringLiteral("signIn")},
                            {QStringLiteral("oobCode"), pending.linkCode},
                            {QStringLiteral("email"), email}};
    const QString link = baseUrl_ + QStringLiteral("/__/auth/action?") + QString::fromLatin1(encodeQuery(linkQuery));
    accounts_.addToOutbox({0, email, QStringLiteral("EMAIL_SIGNIN"), pending.code, link, clock_.nowMs()});

    // body is set here, because without one the email would be empty and already refused. A
    // portSlot such as "1" or 1.5 counts as no handoff rather than as an error, and the answer
    // then says desktopHandoff false.
    const bool handoff = str(*body, "client") == QLatin1String("desktop") && body->contains("portSlot") &&
                         (*body)["portSlot"].is_number_integer() && !str(*body, "nonce").isEmpty();
    if (handoff) {
        const int slot = (*body)["portSlot"].get<int>();
        if (slot < 0 || slot > 2) {
            return errorAnswer(400, "invalid_request");
        }
        // What the link's landing page calls on this computer.
        const QueryItems relay = {{QStringLiteral("n"), str(*body, "nonce")}, {QStringLiteral("link"), link}};
        // Slots 0 to 2 map to ports 53682 to 53684, the same numbering appleCallback uses. The
        // whole mailed link travels as the value of one parameter.
        const QString relayUrl = QStringLiteral("http://127.0.0.1:") + QString::number(53682 + slot) +
                                 QStringLiteral("/signin?") + QString::fromLatin1(encodeQuery(relay));
        accounts_.addToOutbox({0, email, QStringLiteral("DESKTOP_HANDOFF"), {}, relayUrl, clock_.nowMs()});
    }
    return HttpResponse::json(200, {{"sent", true}, {"desktopHandoff", handoff}});
}

// Gives no token only for a disabled account, and then fills refusal; otherwise refusal stays
// untouched. Callers must have checked the mailed code or link first, since this makes accounts
// and marks addresses verified on their word.
std::optional<QString> SignInApi::customTokenFor(const QString& email, HttpResponse& refusal)
{
    auto account = accounts_.byEmail(email);
    if (!account) {
        account = auth_.createAccount({}, email, {}, {}, true);
    }
    // Tested before the verified flag is written, so a disabled account is refused unchanged.
    if (account->disabled) {
        refusal = errorAnswer(403, "user_disabled");
        return std::nullopt;
    }
    if (!account->emailVerified) {
        account->emailVerified = true; // the mailbox is proven
        accounts_.save(*account);
    }
    return tokens_.mintCustomToken(account->uid, Json::object());
}

HttpResponse SignInApi::linkToken(const HttpRequest& request)
{
    const auto body = request.jsonBody();
    // A missing body leaves both email and link empty, which the check below refuses, so the body
    // needs no test of its own.
    const QString email = body ? str(*body, "email").trimmed().toLower() : QString();
    const QUrl link(body ? str(*body, "link") : QString());
    const QUrlQuery query(link);
    const QString oob = query.queryItemValue(QStringLiteral("oobCode"), QUrl::FullyDecoded);
    if (email.isEmpty() || oob.isEmpty() || query.queryItemValue(QStringLiteral("mode")) != QLatin1String("signIn")) {
        return errorAnswer(400, "invalid_request");
    }
    const auto it = codes_.find(email);
    // An unknown address, a wrong link code and an expired entry share one answer, so the caller
    // cannot tell them apart. The end() test must come first, as the others read the entry. An
    // entry is still good at exactly expiresAtMs.
    if (it == codes_.end() || !equalInConstantTime(it->second.linkCode.toUtf8(), oob.toUtf8()) ||
        it->second.expiresAtMs < clock_.nowMs()) {
        return errorAnswer(401, "expired_link");
    }
    // Removes the whole entry, so the six-digit code from the same mail is spent too. This happens
    // before the account is looked at, so a refusal for a disabled account also uses the link up.
    codes_.erase(it);
    HttpResponse refusal;
    const auto token = customTokenFor(email, refusal);
    if (!token) {
        return refusal;
    }
    return HttpResponse::json(200, {{"customToken", token->toStdString()}});
}

HttpResponse SignInApi::loginCode(const HttpRequest& request)
{
    const auto body = request.jsonBody();
    const QString email = body ? str(*body, "email").trimmed().toLower() : QString();
    const QString code = body ? str(*body, "code") : QString();
    if (email.isEmpty() || code.size() != 6) {
        return errorAnswer(400, "invalid_request");
    }
    const qint64 now = clock_.nowMs();
    const auto it = codes_.find(email);
    // No entry, or an expired one, answers just as a wrong code does and is not counted as an
    // attempt.
    if (it == codes_.end() || it->second.expiresAtMs < now) {
        return errorAnswer(400, "invalid_code");
    }
    // operator[] makes an empty list on the first try. Times are appended as tries come in, so the
    // oldest is at the front and the loop can stop at the first one still inside the window. A try
    // made at time 0 drops out when now reaches 900000.
    std::deque<qint64>& wrong = wrongCodes_[email];
    while (!wrong.empty() && wrong.front() <= now - kCodeAttemptWindowMs) {
        wrong.pop_front();
    }
    // Stands before the comparison, so after five wrong codes even the right one answers 429 until
    // the oldest leaves the window. A try refused here is not recorded and so does not lengthen
    // the wait.
    if (static_cast<int>(wrong.size()) >= kMaxCodeAttempts) {
        return errorAnswer(429, "too_many_attempts");
    }
    if (!equalInConstantTime(it->second.code.toUtf8(), code.toUtf8())) {
        wrong.push_back(now);
        return errorAnswer(400, "invalid_code");
    }
    codes_.erase(it);
    // A correct code clears the count for the address. The reference wrong dangles from here on
    // and must not be used below.
    wrongCodes_.erase(email);
    HttpResponse refusal;
    const auto token = customTokenFor(email, refusal);
    if (!token) {
        return refusal;
    }
    return HttpResponse::json(200, {{"customToken", token->toStdString()}});
}

HttpResponse SignInApi::appleCallback(const HttpRequest& request)
{
    // Apple posts its answer here; the page posts it on to the desk's listener named by the state's slot.
    const QString state = formValue(request.body, QStringLiteral("state"));
    const QStringList parts = state.split(QLatin1Char('.'));
    bool ok = false;
    // The state needs exactly three parts split by dots: "wd1.2.abc" gives slot 2. With another
    // shape toInt never runs and ok stays false, as it does for "wd1.x.abc". The third part is not
    // examined here; it travels on inside the form.
    const int slot = parts.size() == 3 && parts[0] == QLatin1String("wd1") ? parts[1].toInt(&ok) : -1;
    if (!ok || slot < 0 || slot > 2) {
        return HttpResponse::text(400, "Invalid state");
    }
    QString fields;
    // Only these five fields are passed on, and empty ones are left out. Values are escaped
    // because they come from the request and land in a quoted attribute, where a raw double quote,
    // as in the JSON of user, would cut the value short.
    for (const QString& name : {QStringLiteral("state"), QStringLiteral("id_token"), QStringLiteral("user"),
                                QStringLiteral("error"), QStringLiteral("code")}) {
        const QString value = formValue(request.body, name);
        if (!value.isEmpty()) {
            fields += QStringLiteral("<input type=\"hidden\" name=\"") + name + QStringLiteral("\" value=\"") +
                      value.toHtmlEscaped() + QStringLiteral("\">");
        }
    }
    // The browser submits the form as soon as the page loads, so the browser, not this server,
    // makes the call to the listener on the user's computer.
    const QString page = QStringLiteral("<!doctype html><html><body onload=\"document.forms[0].submit()\">"
                                        "<form method=\"post\" action=\"http://127.0.0.1:") +
                         QString::number(53682 + slot) + QStringLiteral("/apple/callback\">") + fields +
                         QStringLiteral("</form></body></html>");
    HttpResponse response = HttpResponse::text(200, page.toUtf8(), "text/html; charset=utf-8");
    // The page can carry an ID token and a code, so no cache may keep it.
    response.headers.set("Cache-Control", "no-store");
    return response;
}

HttpResponse SignInApi::handleAuthorize(const HttpRequest& request)
{
    const QString clientId = queryText(request, QStringLiteral("client_id"));
    const QString redirect = queryText(request, QStringLiteral("redirect_uri"));
    const QString challenge = queryText(request, QStringLiteral("code_challenge"));
    const QString state = queryText(request, QStringLiteral("state"));
    // A bad request is answered directly and not by redirect, since the redirect address may be
    // the very part that failed.
    if (clientId.isEmpty() || !isLoopbackRedirect(redirect) ||
        queryText(request, QStringLiteral("response_type")) != QLatin1String("code") || challenge.isEmpty() ||
        queryText(request, QStringLiteral("code_challenge_method")) != QLatin1String("S256")) {
        return HttpResponse::text(400, "invalid_request");
    }
    // The test provider's consent: the person named by login_hint, or a decline without one.
    const QString email = queryText(request, QStringLiteral("login_hint")).trimmed().toLower();
    QueryItems answer;
    // A decline goes back through the redirect like an approval. Both carry the client's state
    // unchanged, so it can match the answer to its request.
    if (email.isEmpty()) {
        answer = {{QStringLiteral("error"), QStringLiteral("access_denied")}, {QStringLiteral("state"), state}};
    } else {
        const QString code = randomAlphanumeric(32);
        // Client, redirect and challenge are stored because handleToken compares them with what
        // the exchange sends. The code lasts ten minutes, 600000 ms.
        authorizations_[code] = {clientId, redirect, challenge, email, clock_.nowMs() + 10 * 60 * 1000};
        answer = {{QStringLiteral("code"), code}, {QStringLiteral("state"), state}};
    }
    HttpResponse response = HttpResponse::empty(302);
    response.headers.set("Location", (redirect + QLatin1Char('?')).toUtf8() + encodeQuery(answer));
    response.headers.set("Cache-Control", "no-store");
    return response;
}

HttpResponse SignInApi::handleToken(const HttpRequest& request)
{
    const QString grant = formValue(request.body, QStringLiteral("grant_type"));
    const QString code = formValue(request.body, QStringLiteral("code"));
    if (grant != QLatin1String("authorization_code") || code.isEmpty()) {
        return errorAnswer(400, "invalid_request");
    }
    const auto it = authorizations_.find(code);
    if (it == authorizations_.end()) {
        return errorAnswer(400, "invalid_grant");
    }
    // Copied because the erase destroys the entry. Erasing before the checks means that a failed
    // exchange, for instance with a wrong verifier, spends the code as well.
    const AuthorizationCode authorization = it->second;
    authorizations_.erase(it); // one use only
    const QString verifier = formValue(request.body, QStringLiteral("code_verifier"));
    // The S256 form of PKCE: the SHA-256 of the verifier in base64url without padding. The 32
    // bytes give 43 characters; with the trailing "=" the text would never equal a correctly
    // formed challenge.
    const QString computed =
        QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Expiry, client, redirect and verifier failures all answer invalid_grant, with no hint which
    // one it was.
    if (authorization.expiresAtMs < clock_.nowMs() ||
        formValue(request.body, QStringLiteral("client_id")) != authorization.clientId ||
        formValue(request.body, QStringLiteral("redirect_uri")) != authorization.redirectUri ||
        !equalInConstantTime(computed.toUtf8(), authorization.challenge.toUtf8())) {
        return errorAnswer(400, "invalid_grant");
    }
    IdpIdentity identity;
    identity.providerId = QStringLiteral("google.com");
    // Derived from the address alone, so the same address gets the same subject at each sign-in,
    // also after a restart.
    identity.subject = sha256Hex(authorization.email).left(21);
    identity.email = authorization.email;
    identity.emailVerified = true;
    identity.name = authorization.email.section(QLatin1Char('@'), 0, 0);
    return HttpResponse::json(200, {{"id_token", tokens_.mintIdpToken(identity).toStdString()},
                                    {"access_token", randomAlphanumeric(32).toStdString()},
                                    {"token_type", "Bearer"},
                                    {"expires_in", 3599},
                                    {"scope", "openid email profile"}});
}

} // namespace merovin::sandbox
