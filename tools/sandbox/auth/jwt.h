#pragma once

#include "platform/json/json.h"

#include <QByteArray>
#include <optional>

namespace merovin::sandbox {

// Compact JWS with HS256, the form of the sandbox's ID tokens, custom tokens and test-provider tokens.
QByteArray signJwtHs256(const Json& header, const Json& claims, const QByteArray& key);

struct VerifiedJwt {
    Json header;
    Json claims;
};

// Checks the form, that the header's alg is HS256 and the signature (constant time). Says nothing about
// expiry or audience: callers check the claims they need.
std::optional<VerifiedJwt> verifyJwtHs256(const QByteArray& token, const QByteArray& key);

QByteArray base64Url(const QByteArray& bytes);

} // namespace merovin::sandbox
