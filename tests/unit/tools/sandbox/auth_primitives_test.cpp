/*
 * Checks password hashes, signed tokens and the token issuer directly, with no sandbox running.
 * The password and JWT tests first show that a good value is accepted and then change one thing at
 * a time. The issuer tests move a hand-driven clock to reach the expiry limit, and hand each kind
 * of token to the checks meant for the others.
 */
#include "tools/sandbox/auth/jwt.h"
#include "tools/sandbox/auth/password_hasher.h"
#include "tools/sandbox/auth/token_issuer.h"

#include <QList>
#include <gtest/gtest.h>

namespace merovin::sandbox {
namespace {

TEST(PasswordHasher, VerifiesOnlyTheRightPasswordAndSaltsEachHash)
{
    const PasswordHasher hasher(1000);
    const QString first = hasher.hash(QStringLiteral("correct horse"));
    const QString second = hasher.hash(QStringLiteral("correct horse"));
    // The algorithm and iteration count are stored in the hash itself, which is why verify is
    // static and needs no hasher with the same settings.
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_NE(first, second);
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("correct horse"), first));
    EXPECT_TRUE(PasswordHasher::verify(QStringLiteral("correct horse"), second));
    EXPECT_FALSE(PasswordHasher::verify(QStringLiteral("correct horsE"), first));
    EXPECT_FALSE(PasswordHasher::verify(QString(), first));
    // Each text breaks another part of the format: nothing at all, an iteration count that is no
    // number, another algorithm name, and one field too few. All must give false rather than an
    // error.
    for (const char* malformed : {"", "pbkdf2-sha256$x$AA==$AA==", "md5$1$AA==$AA==", "pbkdf2-sha256$1000$AA=="}) {
        EXPECT_FALSE(PasswordHasher::verify(QStringLiteral("correct horse"), QString::fromLatin1(malformed)))
            << malformed;
    }
}

TEST(Jwt, RejectsTamperedTokensAndOtherAlgorithms)
{
    const QByteArray key = "0123456789abcdef0123456789abcdef";
    const QByteArray token = signJwtHs256({{"alg", "HS256"}}, {{"sub", "u1"}}, key);
    ASSERT_TRUE(verifyJwtHs256(token, key));
    EXPECT_EQ(verifyJwtHs256(token, key)->claims["sub"], "u1");
    // This key also has 32 characters, so the refusal comes from the signature and not from the
    // key's length.
    EXPECT_FALSE(verifyJwtHs256(token, "another key of the same length.."));

    QList<QByteArray> parts = token.split('.');
    const QByteArray forgedClaims = base64Url(R"({"sub":"admin"})");
    // The old signature was made over the old claims, so putting new claims between the same
    // header and signature must fail.
    EXPECT_FALSE(verifyJwtHs256(parts[0] + '.' + forgedClaims + '.' + parts[2], key));
    // A header that asks for no signature, followed by an empty signature part.
    const QByteArray none = base64Url(R"({"alg":"none"})") + '.' + parts[1] + '.';
    EXPECT_FALSE(verifyJwtHs256(none, key));
    EXPECT_FALSE(verifyJwtHs256("not-a-token", key));
    // Signed with the right key by the same function, so the signature gives no reason to refuse
    // it; the alg named in the header must be checked as well.
    const QByteArray otherAlg = signJwtHs256({{"alg", "HS512"}}, {{"sub", "u1"}}, key);
    EXPECT_FALSE(verifyJwtHs256(otherAlg, key));
}

TEST(TokenIssuer, IdTokensCarryTheClaimsAndExpireAfterAnHour)
{
    SandboxClock clock(1'767'607'200'000);
    const TokenIssuer issuer("signing-key-signing-key-signing!", QStringLiteral("proj"), clock);
    Account account;
    account.uid = QStringLiteral("u1");
    account.email = QStringLiteral("a@b.test");
    const QByteArray token = issuer.mintIdToken(account, QStringLiteral("password"), {{"role", "staff"}}).toLatin1();

    IdTokenCheck check = issuer.verifyIdToken(token);
    ASSERT_EQ(check.outcome, IdTokenCheck::Outcome::valid);
    EXPECT_EQ(check.uid, QStringLiteral("u1"));
    EXPECT_EQ(check.claims["iss"], "https://securetoken.google.com/proj");
    EXPECT_EQ(check.claims["aud"], "proj");
    EXPECT_EQ(check.claims["user_id"], "u1");
    EXPECT_EQ(check.claims["email"], "a@b.test");
    EXPECT_EQ(check.claims["role"], "staff");
    EXPECT_EQ(check.claims["firebase"]["sign_in_provider"], "password");
    EXPECT_EQ(check.claims["exp"].get<qint64>() - check.claims["iat"].get<qint64>(), 3600);

    // One second before the end the token still counts. At exactly 3600 seconds it is expired, so
    // exp is the first moment at which it no longer holds.
    clock.advance(3599 * 1000);
    EXPECT_EQ(issuer.verifyIdToken(token).outcome, IdTokenCheck::Outcome::valid);
    clock.advance(1000);
    EXPECT_EQ(issuer.verifyIdToken(token).outcome, IdTokenCheck::Outcome::expired);

    // The signing key is the same, so only the project tells the issuers apart. The token is past
    // its expiry by now, yet the answer is invalid: a foreign token is not reported as merely
    // expired.
    const TokenIssuer otherProject("signing-key-signing-key-signing!", QStringLiteral("other"), clock);
    EXPECT_EQ(otherProject.verifyIdToken(token).outcome, IdTokenCheck::Outcome::invalid);
}

TEST(TokenIssuer, TokenKindsNeverPassForEachOther)
{
    SandboxClock clock(1'767'607'200'000);
    const TokenIssuer issuer("signing-key-signing-key-signing!", QStringLiteral("proj"), clock);
    const QByteArray custom = issuer.mintCustomToken(QStringLiteral("u1"), {{"admin", true}}).toLatin1();
    IdpIdentity identity;
    identity.providerId = QStringLiteral("google.com");
    identity.subject = QStringLiteral("g-1");
    identity.email = QStringLiteral("g@x.test");
    const QByteArray idp = issuer.mintIdpToken(identity).toLatin1();

    // Both tokens come from the issuer that checks them, so a good origin is not enough; the kind
    // must match too.
    EXPECT_EQ(issuer.verifyIdToken(custom).outcome, IdTokenCheck::Outcome::invalid);
    EXPECT_EQ(issuer.verifyIdToken(idp).outcome, IdTokenCheck::Outcome::invalid);
    EXPECT_FALSE(issuer.verifyCustomToken(idp));
    ASSERT_TRUE(issuer.verifyCustomToken(custom));
    EXPECT_EQ(issuer.verifyCustomToken(custom)->claims["admin"], true);
    EXPECT_TRUE(issuer.verifyIdpToken(idp, QStringLiteral("google.com")));
    // An identity token counts only for the provider it was minted for.
    EXPECT_FALSE(issuer.verifyIdpToken(idp, QStringLiteral("apple.com")));
}

} // namespace
} // namespace merovin::sandbox
