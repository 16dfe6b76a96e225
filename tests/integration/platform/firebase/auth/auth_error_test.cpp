/*
 * Checks the auth client's conversions that need no server: service messages to client error
 * codes, an error's parts to its text, and a token's payload to JSON claims.
 */
#include "platform/firebase/auth/auth_error.h"

#include "platform/firebase/auth/firebase_auth.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin::auth;

TEST(AuthError, ServerMessagesBecomeClientCodes)
{
    // The rows differ in shape. The weak-password message carries an explanation after its code,
    // so "WEAK_PASSWORD : ..." must still match by its first part; the API key messages are whole
    // sentences; and an unknown message falls back to internal-error.
    const std::pair<const char*, const char*> cases[] = {
        {"EMAIL_EXISTS", "email-already-in-use"},
        {"EMAIL_NOT_FOUND", "user-not-found"},
        {"INVALID_PASSWORD", "wrong-password"},
        {"INVALID_LOGIN_CREDENTIALS", "invalid-credential"},
        {"WEAK_PASSWORD : Password should be at least 6 characters", "weak-password"},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", "too-many-requests"},
        {"USER_DISABLED", "user-disabled"},
        {"TOKEN_EXPIRED", "user-token-expired"},
        {"INVALID_IDP_RESPONSE", "invalid-credential"},
        {"EXPIRED_OOB_CODE", "expired-action-code"},
        {"API key not valid. Please pass a valid API key.", "invalid-api-key"},
        {"The request is missing a valid API key.", "invalid-api-key"},
        {"SOMETHING_NEW", "internal-error"},
    };
    for (const auto& [message, code] : cases) {
        EXPECT_EQ(authCodeFromServerMessage(message), code) << message;
    }
    const AuthError error("wrong-password", "INVALID_PASSWORD");
    EXPECT_STREQ(error.what(), "[firebase_auth/wrong-password] INVALID_PASSWORD");
    // Even with an empty message the text names the kind of failure.
    EXPECT_NE(std::string(AuthError::network("").what()).find("network"), std::string::npos);
}

TEST(AuthError, JwtClaimsAreReadWithoutTheSignature)
{
    // {"alg":"none"} . {"user_id":"u1","firebase":{"sign_in_provider":"password"}} . signature
    const std::string token =
        "eyJhbGciOiJub25lIn0.eyJ1c2VyX2lkIjoidTEiLCJmaXJlYmFzZSI6eyJzaWduX2luX3Byb3ZpZGVyIjoicGFzc3dvcmQifX0.c2ln";
    const auto claims = readJwtClaims(token);
    EXPECT_EQ(claims["user_id"], "u1");
    EXPECT_EQ(claims["firebase"]["sign_in_provider"], "password");
    // Text without the dot-separated segments of a token yields empty claims instead of an
    // exception.
    EXPECT_TRUE(readJwtClaims("garbage").empty());
}
