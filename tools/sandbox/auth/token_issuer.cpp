/*
 * Turns accounts, custom-token claims and provider identities into signed tokens and back. The
 * mint methods build a claim set stamped with the sandbox clock and sign it with the key of that
 * token kind. The verify methods check the signature with the same key first, then the audience,
 * the required subject and the expiry. Claim names and key labels therefore have to change on both
 * sides together.
 */
#include "tools/sandbox/auth/token_issuer.h"

#include "tools/sandbox/auth/jwt.h"

#include <QMessageAuthenticationCode>

namespace merovin::sandbox {

namespace {

// HMAC of the label under the signing key. The label is part of the derivation, so editing one
// makes every earlier token of that kind fail its signature check.
QByteArray deriveKey(const QByteArray& signingKey, const char* purpose)
{
    return QMessageAuthenticationCode::hash(QByteArray(purpose), signingKey, QCryptographicHash::Sha256);
}

constexpr auto kIdpIssuer = "sandbox-idp";

} // namespace

TokenIssuer::TokenIssuer(QByteArray signingKey, QString projectId, const SandboxClock& clock)
    : idKey_(deriveKey(signingKey, "id-token")), customKey_(deriveKey(signingKey, "custom-token")),
      idpKey_(deriveKey(signingKey, "idp-token")), projectId_(std::move(projectId)), clock_(clock)
{
}

QString TokenIssuer::mintIdToken(const Account& account, const QString& signInProvider, const Json& customClaims) const
{
    const qint64 now = nowS();
    Json claims = Json::object();
    // Name and picture go in before the custom claims, so a custom claim of the same name replaces
    // them.
    if (!account.displayName.isEmpty()) {
        claims["name"] = account.displayName.toStdString();
    }
    if (!account.photoUrl.isEmpty()) {
        claims["picture"] = account.photoUrl.toStdString();
    }
    if (customClaims.is_object()) {
        for (const auto& [key, value] : customClaims.items()) {
            claims[key] = value;
        }
    }
    // Written after the custom claims on purpose: a custom "sub" or "exp" is overwritten here by
    // the account's uid or the real expiry.
    claims["iss"] = "https://securetoken.google.com/" + projectId_.toStdString();
    claims["aud"] = projectId_.toStdString();
    // Milliseconds to whole seconds: 1700000123456 becomes 1700000123.
    claims["auth_time"] = account.lastLoginAtMs / 1000;
    claims["user_id"] = account.uid.toStdString();
    claims["sub"] = account.uid.toStdString();
    claims["iat"] = now;
    claims["exp"] = now + kIdTokenLifetimeS;
    Json identities = Json::object();
    if (!account.email.isEmpty()) {
        claims["email"] = account.email.toStdString();
        claims["email_verified"] = account.emailVerified;
        identities["email"] = Json::array({account.email.toStdString()});
    }
    // Keyed by provider, so if an account held two links of one provider, the later one would
    // remain.
    for (const ProviderLink& link : account.providers) {
        identities[link.providerId.toStdString()] = Json::array({link.federatedId.toStdString()});
    }
    claims["firebase"] = {{"identities", identities}, {"sign_in_provider", signInProvider.toStdString()}};
    const Json header = {{"alg", "HS256"}, {"kid", "sandbox"}, {"typ", "JWT"}};
    return QString::fromLatin1(signJwtHs256(header, claims, idKey_));
}

// The outcome starts as invalid and each early return leaves it so. An expired token still gets
// its claims and uid filled in, so callers must look at the outcome and not at whether uid is set.
IdTokenCheck TokenIssuer::verifyIdToken(const QByteArray& token) const
{
    IdTokenCheck check;
    const auto jwt = verifyJwtHs256(token, idKey_);
    if (!jwt) {
        return check;
    }
    const std::string issuer = "https://securetoken.google.com/" + projectId_.toStdString();
    const auto sub = jsonString(jwt->claims, "sub");
    const auto exp = jsonInt(jwt->claims, "exp");
    if (jsonString(jwt->claims, "iss").value_or("") != issuer ||
        jsonString(jwt->claims, "aud").value_or("") != projectId_.toStdString() || !sub || sub->empty() || !exp) {
        return check;
    }
    check.claims = jwt->claims;
    check.uid = QString::fromStdString(*sub);
    // The expiry second itself counts as expired: with exp 1000 the token is valid at 999 and
    // expired at 1000.
    check.outcome = *exp <= nowS() ? IdTokenCheck::Outcome::expired : IdTokenCheck::Outcome::valid;
    return check;
}

QString TokenIssuer::mintCustomToken(const QString& uid, const Json& claims) const
{
    const qint64 now = nowS();
    // Issuer and subject are fixed names; the user travels in "uid", which verifyCustomToken
    // reads.
    Json body = {{"iss", "sandbox-service-account"},
                 {"sub", "sandbox-service-account"},
                 {"aud", kCustomTokenAudience},
                 {"iat", now},
                 {"exp", now + 3600},
                 {"uid", uid.toStdString()}};
    // Empty claims are left out; verifyCustomToken then returns its default empty object, so the
    // round trip gives the same result.
    if (claims.is_object() && !claims.empty()) {
        body["claims"] = claims;
    }
    return QString::fromLatin1(signJwtHs256({{"alg", "HS256"}, {"typ", "JWT"}}, body, customKey_));
}

std::optional<CustomTokenClaims> TokenIssuer::verifyCustomToken(const QByteArray& token) const
{
    const auto jwt = verifyJwtHs256(token, customKey_);
    if (!jwt) {
        return std::nullopt;
    }
    const auto uid = jsonString(jwt->claims, "uid");
    const auto exp = jsonInt(jwt->claims, "exp");
    // The limit counts UTF-8 bytes, not characters: 64 two-byte letters fill the 128. Unlike
    // verifyIdToken, an expired token is not told apart from a bad one.
    if (jsonString(jwt->claims, "aud").value_or("") != kCustomTokenAudience || !uid || uid->empty() ||
        uid->size() > 128 || !exp || *exp <= nowS()) {
        return std::nullopt;
    }
    CustomTokenClaims result{QString::fromStdString(*uid)};
    if (const Json* claims = jsonObject(jwt->claims, "claims")) {
        result.claims = *claims;
    }
    return result;
}

QString TokenIssuer::mintIdpToken(const IdpIdentity& identity) const
{
    const qint64 now = nowS();
    // The provider id becomes the audience, which ties the token to one provider: verifyIdpToken
    // refuses it when asked about another.
    Json claims = {{"iss", kIdpIssuer},
                   {"aud", identity.providerId.toStdString()},
                   {"sub", identity.subject.toStdString()},
                   {"email", identity.email.toStdString()},
                   {"email_verified", identity.emailVerified},
                   {"name", identity.name.toStdString()},
                   {"iat", now},
                   {"exp", now + 3600}};
    // Picture and nonce are written only when set; the verifier reads a missing one back as an
    // empty string.
    if (!identity.picture.isEmpty()) {
        claims["picture"] = identity.picture.toStdString();
    }
    if (!identity.nonceHash.isEmpty()) {
        claims["nonce"] = identity.nonceHash.toStdString();
    }
    return QString::fromLatin1(
        signJwtHs256({{"alg", "HS256"}, {"typ", "JWT"}, {"kid", "sandbox-idp"}}, claims, idpKey_));
}

// Only issuer, audience, subject and expiry decide acceptance. The other fields fall back to empty
// or false, and the nonce hash is merely handed on, so comparing it with a raw nonce is left to
// the caller.
std::optional<IdpIdentity> TokenIssuer::verifyIdpToken(const QByteArray& token, const QString& providerId) const
{
    const auto jwt = verifyJwtHs256(token, idpKey_);
    if (!jwt) {
        return std::nullopt;
    }
    const auto& c = jwt->claims;
    const auto sub = jsonString(c, "sub");
    const auto exp = jsonInt(c, "exp");
    if (jsonString(c, "iss").value_or("") != kIdpIssuer ||
        jsonString(c, "aud").value_or("") != providerId.toStdString() || !sub || sub->empty() || !exp ||
        *exp <= nowS()) {
        return std::nullopt;
    }
    IdpIdentity identity;
    identity.providerId = providerId;
    identity.subject = QString::fromStdString(*sub);
    identity.email = QString::fromStdString(jsonString(c, "email", ""));
    identity.emailVerified = jsonBool(c, "email_verified", false);
    identity.name = QString::fromStdString(jsonString(c, "name", ""));
    identity.picture = QString::fromStdString(jsonString(c, "picture", ""));
    identity.nonceHash = QString::fromStdString(jsonString(c, "nonce", ""));
    return identity;
}

} // namespace merovin::sandbox
