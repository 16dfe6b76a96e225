#pragma once

#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/auth_service.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QString>
#include <deque>
#include <map>

namespace merovin::sandbox {

// The app API's sign-in endpoints under /api/auth/ (profile, mailed link with code, link exchange, code
// sign-in, the Apple callback relay) and a test OAuth provider in Google's layout (/o/oauth2/v2/auth,
// /token, with PKCE). Mails go to the outbox. Codes live in memory for the run. Keys are issued here.
class SignInApi {
public:
    static constexpr qint64 kCodeLifetimeMs = 15 * 60 * 1000;
    // Wrong codes an address may send within the window, whatever new codes it asks for meanwhile.
    static constexpr int kMaxCodeAttempts = 5;
    static constexpr qint64 kCodeAttemptWindowMs = 15 * 60 * 1000;

    SignInApi(AccountStore& accounts, AuthService& auth, const TokenIssuer& tokens, DocumentStore& documents,
              const SandboxClock& clock);

    void setBaseUrl(QString baseUrl) { baseUrl_ = std::move(baseUrl); }

    // segments after "api/auth"
    HttpResponse handleAuth(const HttpRequest& request, const QStringList& segments);
    HttpResponse handleAuthorize(const HttpRequest& request);
    HttpResponse handleToken(const HttpRequest& request);

private:
    struct PendingCode {
        QString code;
        QString linkCode;
        qint64 expiresAtMs = 0;
    };
    struct AuthorizationCode {
        QString clientId;
        QString redirectUri;
        QString challenge;
        QString email;
        qint64 expiresAtMs = 0;
    };

    HttpResponse profile(const HttpRequest& request);
    HttpResponse loginLink(const HttpRequest& request);
    HttpResponse linkToken(const HttpRequest& request);
    HttpResponse loginCode(const HttpRequest& request);
    HttpResponse appleCallback(const HttpRequest& request);
    // A custom token for the account of a mailed address (made when new; the mailbox is proven).
    std::optional<QString> customTokenFor(const QString& email, HttpResponse& refusal);

    AccountStore& accounts_;
    AuthService& auth_;
    const TokenIssuer& tokens_;
    DocumentStore& documents_;
    const SandboxClock& clock_;
    QString baseUrl_;
    std::map<QString, PendingCode> codes_;                // by e-mail
    std::map<QString, std::deque<qint64>> wrongCodes_;    // by e-mail: when each wrong code of the window came
    std::map<QString, AuthorizationCode> authorizations_; // by code
};

} // namespace merovin::sandbox
