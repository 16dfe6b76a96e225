#pragma once

#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/password_hasher.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_http.h"

#include <QCoroTask>
#include <QStringList>
#include <optional>

namespace merovin::sandbox {

// The identity REST API (accounts:* under identitytoolkit, token under securetoken).
class AuthService {
public:
    static constexpr int kLockoutFailures = 5;
    static constexpr qint64 kLockoutWindowMs = 15 * 60 * 1000;

    AuthService(AccountStore& accounts, const TokenIssuer& tokens, const PasswordHasher& hasher,
                const SandboxClock& clock, QStringList acceptedApiKeys, QString baseUrl);

    // `operation` is the part after "accounts:", e.g. "signUp". Password hashes are made off the request
    // thread, so the coroutine may suspend.
    QCoro::Task<HttpResponse> handleAccounts(QString operation, HttpRequest request);
    HttpResponse handleToken(const HttpRequest& request);

    void setBaseUrl(QString baseUrl) { baseUrl_ = std::move(baseUrl); }

    // Used by the seed loader: creates an account with a password (or none).
    Account createAccount(const QString& uid, const QString& email, const QString& password, const QString& displayName,
                          bool emailVerified);

private:
    Account createAccountWithHash(const QString& uid, const QString& email, const QString& passwordHash,
                                  const QString& displayName, bool emailVerified);
    QCoro::Task<HttpResponse> signUp(Json body);
    QCoro::Task<HttpResponse> signInWithPassword(Json body);
    HttpResponse signInWithCustomToken(const Json& body);
    HttpResponse signInWithIdp(const Json& body);
    HttpResponse sendOobCode(const Json& body, const QString& apiKey);
    QCoro::Task<HttpResponse> resetPassword(Json body);
    HttpResponse signInWithEmailLink(const Json& body);
    HttpResponse lookup(const Json& body);
    QCoro::Task<HttpResponse> update(Json body);
    // `passwordHash`: the hash of the body's new password, made beforehand.
    HttpResponse applyUpdate(const Json& body, const std::optional<QString>& passwordHash);
    HttpResponse deleteAccount(const Json& body);

    // Resolves the account of an ID token; on failure `error` holds the answer to send.
    std::optional<Account> accountOfIdToken(const Json& body, HttpResponse& error);
    Json sessionFields(Account& account, const QString& provider, const Json& claims);
    Json userInfo(const Account& account) const;
    bool apiKeyAccepted(const HttpRequest& request) const;

    AccountStore& accounts_;
    const TokenIssuer& tokens_;
    const PasswordHasher& hasher_;
    const SandboxClock& clock_;
    QStringList apiKeys_;
    QString baseUrl_;
};

// {"error":{"code":400,"message":MESSAGE,"errors":[{"message":MESSAGE,"domain":"global","reason":"invalid"}]}}
HttpResponse identityError(const QString& message, int code = 400);

} // namespace merovin::sandbox
