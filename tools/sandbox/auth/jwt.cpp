/*
 * Builds and checks compact tokens of three base64url parts joined by dots. Signing encodes the
 * header and claims, joins them and appends a MAC over exactly that text. Verifying runs the other
 * way: it splits and decodes the parts, recomputes the MAC, and parses the JSON only once the
 * signature has matched.
 */
#include "tools/sandbox/auth/jwt.h"

#include "tools/sandbox/core/digest.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>

namespace merovin::sandbox {

namespace {

QByteArray mac(const QByteArray& data, const QByteArray& key)
{
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

std::optional<QByteArray> fromBase64Url(const QByteArray& text)
{
    // AbortOnBase64DecodingErrors makes a stray character fail the decode; without it Qt skips
    // such characters, and differing texts could decode alike.
    auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return *decoded;
}

} // namespace

QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray signJwtHs256(const Json& header, const Json& claims, const QByteArray& key)
{
    const QByteArray signingInput = base64Url(toBytes(header)) + '.' + base64Url(toBytes(claims));
    return signingInput + '.' + base64Url(mac(signingInput, key));
}

std::optional<VerifiedJwt> verifyJwtHs256(const QByteArray& token, const QByteArray& key)
{
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const auto headerBytes = fromBase64Url(parts[0]);
    const auto claimBytes = fromBase64Url(parts[1]);
    const auto signature = fromBase64Url(parts[2]);
    if (!headerBytes || !claimBytes || !signature) {
        return std::nullopt;
    }
    // The MAC covers the received text, not re-serialised JSON, whose key order or spacing might
    // differ from what was signed.
    if (!equalInConstantTime(mac(parts[0] + '.' + parts[1], key), *signature)) {
        return std::nullopt;
    }
    auto header = parseJson(*headerBytes);
    auto claims = parseJson(*claimBytes);
    if (!header || !claims || !header->is_object() || !claims->is_object() ||
        jsonString(*header, "alg").value_or("") != "HS256") {
        return std::nullopt;
    }
    return VerifiedJwt{std::move(*header), std::move(*claims)};
}

} // namespace merovin::sandbox
