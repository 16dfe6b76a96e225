#pragma once

#include "platform/json/json.h"
#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/core/sandbox_clock.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace merovin::sandbox {

struct IdTokenCheck {
    enum class Outcome { valid, invalid, expired };
    Outcome outcome = Outcome::invalid;
    Json claims;
    QString uid;
};

struct CustomTokenClaims {
    QString uid;
    Json claims = Json::object();
};

struct IdpIdentity {
    QString providerId;
    QString subject;
    QString email;
    bool emailVerified = false;
    QString name;
    QString picture;
    QString nonceHash; // lower-case hex SHA-256 of the raw nonce, when the token carries one
};

// Mints and verifies the sandbox's signed tokens. Each kind uses its own key derived from the data
// folder's signing key, so a token of one kind never passes as another.
class TokenIssuer {
public:
    static constexpr qint64 kIdTokenLifetimeS = 3600;
    static constexpr auto kCustomTokenAudience =
        "https://identitytoolkit.googleapis.com/google.identity.identitytoolkit.v1.IdentityToolkit";

    TokenIssuer(QByteArray signingKey, QString projectId, const SandboxClock& clock);

    const QString& projectId() const { return projectId_; }

    QString mintIdToken(const Account& account, const QString& signInProvider, const Json& customClaims) const;
    IdTokenCheck verifyIdToken(const QByteArray& token) const;

    QString mintCustomToken(const QString& uid, const Json& claims) const;
    std::optional<CustomTokenClaims> verifyCustomToken(const QByteArray& token) const;

    QString mintIdpToken(const IdpIdentity& identity) const;
    std::optional<IdpIdentity> verifyIdpToken(const QByteArray& token, const QString& providerId) const;

    // The sandbox clock in whole seconds, as token times are.
    qint64 nowS() const { return clock_.nowMs() / 1000; }

private:
    QByteArray idKey_;
    QByteArray customKey_;
    QByteArray idpKey_;
    QString projectId_;
    const SandboxClock& clock_;
};

} // namespace merovin::sandbox
