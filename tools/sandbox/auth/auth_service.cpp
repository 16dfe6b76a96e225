#include "tools/sandbox/auth/auth_service.h"

#include "platform/http/url_path.h"
#include "tools/sandbox/core/digest.h"
#include "tools/sandbox/core/secret_file.h"

#include <QRegularExpression>
#include <algorithm>

namespace merovin::sandbox {

namespace {

constexpr auto kExpiresIn = "3600";
constexpr qint64 kOobLifetimeMs = 60 * 60 * 1000;

QString str(const Json& body, const char* key)
{
    return QString::fromStdString(jsonString(body, key, ""));
}

bool validEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch();
}

std::string s(const QString& value)
{
    return value.toStdString();
}

} // namespace

HttpResponse identityError(const QString& message, int code)
{
    const std::string text = message.toStdString();
    return HttpResponse::json(
        code, {{"error",
                {{"code", code},
                 {"message", text},
                 {"errors", Json::array({{{"message", text}, {"domain", "global"}, {"reason", "invalid"}}})}}}});
}

AuthService::AuthService(AccountStore& accounts, const TokenIssuer& tokens, const PasswordHasher& hasher,
                         const SandboxClock& clock, QStringList acceptedApiKeys, QString baseUrl)
    : accounts_(accounts), tokens_(tokens), hasher_(hasher), clock_(clock), apiKeys_(std::move(acceptedApiKeys)),
      baseUrl_(std::move(baseUrl))
{
}

bool AuthService::apiKeyAccepted(const HttpRequest& request) const
{
    return apiKeys_.isEmpty() || apiKeys_.contains(queryText(request, QStringLiteral("key")));
}

QCoro::Task<HttpResponse> AuthService::handleAccounts(QString operation, HttpRequest request)
{
    if (request.method != "POST") {
        co_return identityError(QStringLiteral("INVALID_REQUEST"), 404);
    }
    if (!apiKeyAccepted(request)) {
        co_return identityError(QStringLiteral("API key not valid. Please pass a valid API key."));
    }
    const auto body = parseJson(request.body);
    if (!body || !body->is_object()) {
        co_return identityError(QStringLiteral("INVALID_REQUEST"));
    }
    if (operation == QLatin1String("signUp")) {
        HttpResponse answer = co_await signUp(*body);
        co_return answer;
    }
    if (operation == QLatin1String("signInWithPassword")) {
        HttpResponse answer = co_await signInWithPassword(*body);
        co_return answer;
    }
    if (operation == QLatin1String("signInWithCustomToken")) {
        co_return signInWithCustomToken(*body);
    }
    if (operation == QLatin1String("signInWithIdp")) {
        co_return signInWithIdp(*body);
    }
    if (operation == QLatin1String("sendOobCode")) {
        co_return sendOobCode(*body, queryText(request, QStringLiteral("key")));
    }
    if (operation == QLatin1String("resetPassword")) {
        HttpResponse answer = co_await resetPassword(*body);
        co_return answer;
    }
    if (operation == QLatin1String("signInWithEmailLink")) {
        co_return signInWithEmailLink(*body);
    }
    if (operation == QLatin1String("lookup")) {
        co_return lookup(*body);
    }
    if (operation == QLatin1String("update")) {
        HttpResponse answer = co_await update(*body);
        co_return answer;
    }
    if (operation == QLatin1String("delete")) {
        co_return deleteAccount(*body);
    }
    co_return identityError(QStringLiteral("INVALID_REQUEST"), 404);
}

Account AuthService::createAccount(const QString& uid, const QString& email, const QString& password,
                                   const QString& displayName, bool emailVerified)
{
    return createAccountWithHash(uid, email, password.isEmpty() ? QString() : hasher_.hash(password), displayName,
                                 emailVerified);
}

Account AuthService::createAccountWithHash(const QString& uid, const QString& email, const QString& passwordHash,
                                           const QString& displayName, bool emailVerified)
{
    Account account;
    account.uid = uid.isEmpty() ? randomAlphanumeric(28) : uid;
    account.email = email.trimmed().toLower();
    account.displayName = displayName;
    account.emailVerified = emailVerified;
    account.createdAtMs = clock_.nowMs();
    if (!passwordHash.isEmpty()) {
        account.passwordHash = passwordHash;
        account.passwordUpdatedAtMs = account.createdAtMs;
    }
    accounts_.insert(account);
    return account;
}

Json AuthService::sessionFields(Account& account, const QString& provider, const Json& claims)
{
    account.lastLoginAtMs = clock_.nowMs();
    accounts_.save(account);
    return {{"idToken", s(tokens_.mintIdToken(account, provider, claims))},
            {"refreshToken", s(accounts_.issueRefreshToken(account.uid, provider, claims, clock_.nowMs()))},
            {"expiresIn", kExpiresIn},
            {"localId", s(account.uid)}};
}

QCoro::Task<HttpResponse> AuthService::signUp(Json body)
{
    const QString email = str(body, "email").trimmed();
    const QString password = str(body, "password");
    if (email.isEmpty() && password.isEmpty()) {
        Account account = createAccount({}, {}, {}, str(body, "displayName"), false);
        Json answer = {{"kind", "identitytoolkit#SignupNewUserResponse"}};
        answer.update(sessionFields(account, QStringLiteral("anonymous"), Json::object()));
        co_return HttpResponse::json(200, answer);
    }
    if (email.isEmpty()) {
        co_return identityError(QStringLiteral("MISSING_EMAIL"));
    }
    if (!validEmail(email)) {
        co_return identityError(QStringLiteral("INVALID_EMAIL"));
    }
    if (password.isEmpty()) {
        co_return identityError(QStringLiteral("MISSING_PASSWORD"));
    }
    if (password.size() < 6) {
        co_return identityError(QStringLiteral("WEAK_PASSWORD : Password should be at least 6 characters"));
    }
    if (accounts_.byEmail(email)) {
        co_return identityError(QStringLiteral("EMAIL_EXISTS"));
    }
    const QString passwordHash = co_await hasher_.hashOffThread(password);
    // Another sign-up may have taken the address meanwhile.
    if (accounts_.byEmail(email)) {
        co_return identityError(QStringLiteral("EMAIL_EXISTS"));
    }
    Account account = createAccountWithHash({}, email, passwordHash, str(body, "displayName"), false);
    Json answer = {{"kind", "identitytoolkit#SignupNewUserResponse"}, {"email", s(account.email)}};
    if (!account.displayName.isEmpty()) {
        answer["displayName"] = s(account.displayName);
    }
    answer.update(sessionFields(account, QStringLiteral("password"), Json::object()));
    co_return HttpResponse::json(200, answer);
}

QCoro::Task<HttpResponse> AuthService::signInWithPassword(Json body)
{
    const QString email = str(body, "email").trimmed();
    const QString password = str(body, "password");
    if (email.isEmpty()) {
        co_return identityError(QStringLiteral("MISSING_EMAIL"));
    }
    if (!validEmail(email)) {
        co_return identityError(QStringLiteral("INVALID_EMAIL"));
    }
    if (password.isEmpty()) {
        co_return identityError(QStringLiteral("MISSING_PASSWORD"));
    }
    auto account = accounts_.byEmail(email);
    if (!account) {
        co_return identityError(QStringLiteral("EMAIL_NOT_FOUND"));
    }
    const QString uid = account->uid;
    const QString record = account->passwordHash;
    const qint64 now = clock_.nowMs();
    if (accounts_.failedSignInsSince(uid, now - kLockoutWindowMs) >= kLockoutFailures) {
        co_return identityError(QStringLiteral(
            "TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled due to many failed "
            "login attempts. You can immediately restore it by resetting your password or you can try again later."));
    }
    // Counted as failed until the password checks out, so that guesses sent at once all count.
    accounts_.recordFailedSignIn(uid, now);
    bool matches = false;
    if (!record.isEmpty()) {
        matches = co_await hasher_.verifyOffThread(password, record);
    }
    // The account may have changed while the password was checked.
    account = accounts_.byUid(uid);
    if (!matches || !account || account->passwordHash != record) {
        co_return identityError(QStringLiteral("INVALID_PASSWORD"));
    }
    accounts_.clearFailedSignIns(uid);
    if (account->disabled) {
        co_return identityError(QStringLiteral("USER_DISABLED"));
    }
    Json answer = {{"kind", "identitytoolkit#VerifyPasswordResponse"},
                   {"localId", s(account->uid)},
                   {"email", s(account->email)},
                   {"displayName", s(account->displayName)},
                   {"registered", true}};
    if (!account->photoUrl.isEmpty()) {
        answer["profilePicture"] = s(account->photoUrl);
    }
    answer.update(sessionFields(*account, QStringLiteral("password"), Json::object()));
    co_return HttpResponse::json(200, answer);
}

HttpResponse AuthService::signInWithCustomToken(const Json& body)
{
    const auto custom = tokens_.verifyCustomToken(QByteArray::fromStdString(jsonString(body, "token", "")));
    if (!custom) {
        return identityError(QStringLiteral("INVALID_CUSTOM_TOKEN"));
    }
    auto account = accounts_.byUid(custom->uid);
    const bool isNew = !account;
    if (isNew) {
        account = createAccount(custom->uid, {}, {}, {}, false);
    }
    if (account->disabled) {
        return identityError(QStringLiteral("USER_DISABLED"));
    }
    Json answer = {{"kind", "identitytoolkit#VerifyCustomTokenResponse"}};
    answer.update(sessionFields(*account, QStringLiteral("custom"), custom->claims));
    answer.erase("localId");
    answer["isNewUser"] = isNew;
    return HttpResponse::json(200, answer);
}

HttpResponse AuthService::signInWithIdp(const Json& body)
{
    const QByteArray post = QByteArray::fromStdString(jsonString(body, "postBody", ""));
    const QString providerId = formValue(post, QStringLiteral("providerId"));
    QString token = formValue(post, QStringLiteral("id_token"));
    if (token.isEmpty()) {
        token = formValue(post, QStringLiteral("access_token"));
    }
    if (providerId.isEmpty() || token.isEmpty() || str(body, "requestUri").isEmpty()) {
        return identityError(QStringLiteral("INVALID_IDP_RESPONSE"));
    }
    const auto identity = tokens_.verifyIdpToken(token.toUtf8(), providerId);
    if (!identity) {
        return identityError(QStringLiteral("INVALID_IDP_RESPONSE : the credential is malformed or expired"));
    }
    if (!identity->nonceHash.isEmpty() || providerId == QLatin1String("apple.com")) {
        const QString rawNonce = formValue(post, QStringLiteral("nonce"));
        if (rawNonce.isEmpty() || sha256Hex(rawNonce) != identity->nonceHash) {
            return identityError(QStringLiteral("MISSING_OR_INVALID_NONCE : Nonce is missing in the request."));
        }
    }
    auto account = accounts_.byProvider(providerId, identity->subject);
    bool isNew = false;
    if (!account && identity->emailVerified) {
        account = accounts_.byEmail(identity->email);
    }
    if (!account) {
        isNew = true;
        account = createAccount({}, identity->email, {}, identity->name, identity->emailVerified);
        account->photoUrl = identity->picture;
    }
    if (account->disabled) {
        return identityError(QStringLiteral("USER_DISABLED"));
    }
    const bool linked =
        std::any_of(account->providers.begin(), account->providers.end(), [&](const ProviderLink& link) {
            return link.providerId == providerId && link.federatedId == identity->subject;
        });
    if (!linked) {
        account->providers.push_back(
            {providerId, identity->subject, identity->email, identity->name, identity->picture});
    }
    Json answer = {
        {"kind", "identitytoolkit#VerifyAssertionResponse"},
        {"federatedId", s(identity->subject)},
        {"providerId", s(providerId)},
        {"email", s(identity->email)},
        {"emailVerified", identity->emailVerified},
        {"fullName", s(identity->name)},
        {"displayName", s(identity->name)},
        {"photoUrl", s(identity->picture)},
        {"oauthIdToken", s(token)},
        {"rawUserInfo",
         toText(Json{{"sub", s(identity->subject)}, {"email", s(identity->email)}, {"name", s(identity->name)}})}};
    if (isNew) {
        answer["isNewUser"] = true;
    }
    answer.update(sessionFields(*account, providerId, Json::object()));
    return HttpResponse::json(200, answer);
}

HttpResponse AuthService::sendOobCode(const Json& body, const QString& apiKey)
{
    const QString kind = str(body, "requestType");
    QString email = str(body, "email").trimmed().toLower();
    if (kind == QLatin1String("VERIFY_EMAIL")) {
        HttpResponse error;
        const auto account = accountOfIdToken(body, error);
        if (!account) {
            return error;
        }
        email = account->email;
    } else if (kind != QLatin1String("PASSWORD_RESET") && kind != QLatin1String("EMAIL_SIGNIN")) {
        return identityError(QStringLiteral("INVALID_REQUEST_TYPE"));
    }
    if (email.isEmpty()) {
        return identityError(QStringLiteral("MISSING_EMAIL"));
    }
    if (!validEmail(email)) {
        return identityError(QStringLiteral("INVALID_EMAIL"));
    }
    if (kind == QLatin1String("PASSWORD_RESET") && !accounts_.byEmail(email)) {
        return identityError(QStringLiteral("EMAIL_NOT_FOUND"));
    }
    const qint64 now = clock_.nowMs();
    const QString code = accounts_.issueOobCode(email, kind, now);
    QueryItems query;
    const QString mode = kind == QLatin1String("PASSWORD_RESET") ? QStringLiteral("resetPassword")
                         : kind == QLatin1String("EMAIL_SIGNIN") ? QStringLiteral("signIn")
                                                                 : QStringLiteral("verifyEmail");
    query.append({QStringLiteral("mode"), mode});
    query.append({QStringLiteral("lang"), QStringLiteral("en")});
    query.append({QStringLiteral("oobCode"), code});
    query.append({QStringLiteral("apiKey"), apiKey});
    const QString continueUrl = str(body, "continueUrl");
    if (!continueUrl.isEmpty()) {
        query.append({QStringLiteral("continueUrl"), continueUrl});
    }
    const QString link = baseUrl_ + QStringLiteral("/emulator/action?") + QString::fromLatin1(encodeQuery(query));
    accounts_.addToOutbox({0, email, kind, code, link, now});
    return HttpResponse::json(200, {{"kind", "identitytoolkit#GetOobConfirmationCodeResponse"}, {"email", s(email)}});
}

QCoro::Task<HttpResponse> AuthService::resetPassword(Json body)
{
    const auto code = accounts_.takeOobCode(str(body, "oobCode"));
    if (!code || code->kind != QLatin1String("PASSWORD_RESET")) {
        co_return identityError(QStringLiteral("INVALID_OOB_CODE"));
    }
    if (code->createdAtMs + kOobLifetimeMs < clock_.nowMs()) {
        co_return identityError(QStringLiteral("EXPIRED_OOB_CODE"));
    }
    auto account = accounts_.byEmail(code->email);
    if (!account) {
        co_return identityError(QStringLiteral("EMAIL_NOT_FOUND"));
    }
    if (account->disabled) {
        co_return identityError(QStringLiteral("USER_DISABLED"));
    }
    const QString password = str(body, "newPassword");
    if (password.size() < 6) {
        co_return identityError(QStringLiteral("WEAK_PASSWORD : Password should be at least 6 characters"));
    }
    const QString passwordHash = co_await hasher_.hashOffThread(password);
    // Read again: the account may have changed while the hash was made.
    account = accounts_.byUid(account->uid);
    if (!account) {
        co_return identityError(QStringLiteral("EMAIL_NOT_FOUND"));
    }
    account->passwordHash = passwordHash;
    account->passwordUpdatedAtMs = clock_.nowMs();
    accounts_.save(*account);
    accounts_.revokeRefreshTokens(account->uid);
    accounts_.clearFailedSignIns(account->uid);
    co_return HttpResponse::json(200, {{"kind", "identitytoolkit#ResetPasswordResponse"},
                                       {"email", s(account->email)},
                                       {"requestType", "PASSWORD_RESET"}});
}

HttpResponse AuthService::signInWithEmailLink(const Json& body)
{
    const QString email = str(body, "email").trimmed().toLower();
    const auto code = accounts_.takeOobCode(str(body, "oobCode"));
    if (!code || code->kind != QLatin1String("EMAIL_SIGNIN")) {
        return identityError(QStringLiteral("INVALID_OOB_CODE"));
    }
    if (code->createdAtMs + kOobLifetimeMs < clock_.nowMs()) {
        return identityError(QStringLiteral("EXPIRED_OOB_CODE"));
    }
    if (code->email != email) {
        return identityError(QStringLiteral("INVALID_EMAIL"));
    }
    auto account = accounts_.byEmail(email);
    const bool isNew = !account;
    if (isNew) {
        account = createAccount({}, email, {}, {}, true);
    }
    if (account->disabled) {
        return identityError(QStringLiteral("USER_DISABLED"));
    }
    account->emailVerified = true;
    Json answer = {{"kind", "identitytoolkit#EmailLinkSigninResponse"}, {"email", s(email)}, {"isNewUser", isNew}};
    answer.update(sessionFields(*account, QStringLiteral("password"), Json::object()));
    return HttpResponse::json(200, answer);
}

std::optional<Account> AuthService::accountOfIdToken(const Json& body, HttpResponse& error)
{
    const IdTokenCheck check = tokens_.verifyIdToken(QByteArray::fromStdString(jsonString(body, "idToken", "")));
    if (check.outcome == IdTokenCheck::Outcome::invalid) {
        error = identityError(QStringLiteral("INVALID_ID_TOKEN"));
        return std::nullopt;
    }
    if (check.outcome == IdTokenCheck::Outcome::expired) {
        error = identityError(QStringLiteral("TOKEN_EXPIRED"));
        return std::nullopt;
    }
    auto account = accounts_.byUid(check.uid);
    if (!account) {
        error = identityError(QStringLiteral("USER_NOT_FOUND"));
        return std::nullopt;
    }
    if (account->disabled) {
        error = identityError(QStringLiteral("USER_DISABLED"));
        return std::nullopt;
    }
    return account;
}

Json AuthService::userInfo(const Account& account) const
{
    Json providers = Json::array();
    if (!account.passwordHash.isEmpty()) {
        providers.push_back({{"providerId", "password"},
                             {"federatedId", s(account.email)},
                             {"email", s(account.email)},
                             {"rawId", s(account.email)}});
    }
    for (const ProviderLink& link : account.providers) {
        providers.push_back({{"providerId", s(link.providerId)},
                             {"federatedId", s(link.federatedId)},
                             {"email", s(link.email)},
                             {"rawId", s(link.federatedId)},
                             {"displayName", s(link.displayName)},
                             {"photoUrl", s(link.photoUrl)}});
    }
    Json user = {{"localId", s(account.uid)}};
    if (!account.email.isEmpty()) {
        user["email"] = s(account.email);
    }
    user["emailVerified"] = account.emailVerified;
    if (!account.displayName.isEmpty()) {
        user["displayName"] = s(account.displayName);
    }
    if (!account.photoUrl.isEmpty()) {
        user["photoUrl"] = s(account.photoUrl);
    }
    user["providerUserInfo"] = providers;
    if (!account.passwordHash.isEmpty()) {
        user["passwordHash"] = "UkVEQUNURUQ=";
        user["passwordUpdatedAt"] = account.passwordUpdatedAtMs;
    }
    user["validSince"] = std::to_string(account.createdAtMs / 1000);
    user["disabled"] = account.disabled;
    user["lastLoginAt"] = std::to_string(account.lastLoginAtMs);
    user["createdAt"] = std::to_string(account.createdAtMs);
    return user;
}

HttpResponse AuthService::lookup(const Json& body)
{
    HttpResponse error;
    const auto account = accountOfIdToken(body, error);
    if (!account) {
        return error;
    }
    return HttpResponse::json(
        200, {{"kind", "identitytoolkit#GetAccountInfoResponse"}, {"users", Json::array({userInfo(*account)})}});
}

QCoro::Task<HttpResponse> AuthService::update(Json body)
{
    HttpResponse error;
    if (!accountOfIdToken(body, error)) {
        co_return error;
    }
    std::optional<QString> passwordHash;
    const QString password = QString::fromStdString(jsonString(body, "password", ""));
    if (password.size() >= 6) {
        passwordHash = co_await hasher_.hashOffThread(password);
    }
    // The caller's account is resolved again: it may have changed while the hash was made.
    co_return applyUpdate(body, passwordHash);
}

HttpResponse AuthService::applyUpdate(const Json& body, const std::optional<QString>& passwordHash)
{
    HttpResponse error;
    auto account = accountOfIdToken(body, error);
    if (!account) {
        return error;
    }
    if (const auto name = jsonString(body, "displayName")) {
        account->displayName = QString::fromStdString(*name);
    }
    if (const auto photo = jsonString(body, "photoUrl")) {
        account->photoUrl = QString::fromStdString(*photo);
    }
    if (const Json* removed = jsonArray(body, "deleteAttribute")) {
        for (const Json& attribute : *removed) {
            if (attribute == "DISPLAY_NAME") {
                account->displayName.clear();
            }
            if (attribute == "PHOTO_URL") {
                account->photoUrl.clear();
            }
        }
    }
    bool newSession = false;
    if (const auto email = jsonString(body, "email")) {
        const QString next = QString::fromStdString(*email).trimmed().toLower();
        if (!validEmail(next)) {
            return identityError(QStringLiteral("INVALID_EMAIL"));
        }
        const auto holder = accounts_.byEmail(next);
        if (holder && holder->uid != account->uid) {
            return identityError(QStringLiteral("EMAIL_EXISTS"));
        }
        account->email = next;
        account->emailVerified = false;
        newSession = true;
    }
    if (const auto password = jsonString(body, "password")) {
        const QString next = QString::fromStdString(*password);
        if (next.size() < 6 || !passwordHash) {
            return identityError(QStringLiteral("WEAK_PASSWORD : Password should be at least 6 characters"));
        }
        account->passwordHash = *passwordHash;
        account->passwordUpdatedAtMs = clock_.nowMs();
        accounts_.revokeRefreshTokens(account->uid);
        newSession = true;
    }
    accounts_.save(*account);
    Json answer = {{"kind", "identitytoolkit#SetAccountInfoResponse"}, {"localId", s(account->uid)}};
    const Json info = userInfo(*account);
    for (const char* key : {"email", "displayName", "photoUrl", "providerUserInfo", "passwordHash", "emailVerified"}) {
        if (info.contains(key)) {
            answer[key] = info[key];
        }
    }
    if (newSession && jsonBool(body, "returnSecureToken", false)) {
        answer.update(sessionFields(*account, QStringLiteral("password"), Json::object()));
    }
    return HttpResponse::json(200, answer);
}

HttpResponse AuthService::deleteAccount(const Json& body)
{
    HttpResponse error;
    const auto account = accountOfIdToken(body, error);
    if (!account) {
        return error;
    }
    accounts_.remove(account->uid);
    return HttpResponse::json(200, {{"kind", "identitytoolkit#DeleteAccountResponse"}});
}

HttpResponse AuthService::handleToken(const HttpRequest& request)
{
    if (request.method != "POST") {
        return identityError(QStringLiteral("INVALID_REQUEST"), 404);
    }
    if (!apiKeyAccepted(request)) {
        return identityError(QStringLiteral("API key not valid. Please pass a valid API key."));
    }
    QString grantType;
    QString refreshToken;
    if (mediaType(request.header("Content-Type")) == "application/json") {
        const auto body = parseJson(request.body);
        if (body && body->is_object()) {
            grantType = str(*body, "grant_type");
            refreshToken = str(*body, "refresh_token");
        }
    } else {
        grantType = formValue(request.body, QStringLiteral("grant_type"));
        refreshToken = formValue(request.body, QStringLiteral("refresh_token"));
    }
    if (grantType.isEmpty()) {
        return identityError(QStringLiteral("MISSING_GRANT_TYPE"));
    }
    if (grantType != QLatin1String("refresh_token")) {
        return identityError(QStringLiteral("INVALID_GRANT_TYPE"));
    }
    if (refreshToken.isEmpty()) {
        return identityError(QStringLiteral("MISSING_REFRESH_TOKEN"));
    }
    const auto record = accounts_.refreshToken(refreshToken);
    if (!record) {
        return identityError(QStringLiteral("INVALID_REFRESH_TOKEN"));
    }
    if (record->revoked) {
        return identityError(QStringLiteral("TOKEN_EXPIRED"));
    }
    const auto account = accounts_.byUid(record->uid);
    if (!account) {
        return identityError(QStringLiteral("USER_NOT_FOUND"));
    }
    if (account->disabled) {
        return identityError(QStringLiteral("USER_DISABLED"));
    }
    const std::string idToken = s(tokens_.mintIdToken(*account, record->provider, record->claims));
    return HttpResponse::json(200, {{"access_token", idToken},
                                    {"expires_in", kExpiresIn},
                                    {"token_type", "Bearer"},
                                    {"refresh_token", s(refreshToken)},
                                    {"id_token", idToken},
                                    {"user_id", s(account->uid)},
                                    {"project_id", s(tokens_.projectId())}});
}

} // namespace merovin::sandbox
