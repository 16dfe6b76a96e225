#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

namespace merovin::auth {

// The signed-in user as the identity service describes it (no tokens).
struct AuthUser {
    std::string uid;
    std::string email;
    std::string displayName;
    std::string photoUrl;
    bool emailVerified = false;
    std::string providerId; // "password", "custom", "google.com", "apple.com"
    // The provider ids linked to the account ("password", "google.com", ...).
    std::vector<std::string> linkedProviderIds;
    // The account's creation time in epoch milliseconds; 0 when the service did not say.
    qint64 createdAtMs = 0;
    bool operator==(const AuthUser&) const = default;
};

// An identity provider's credential for signInWithCredential.
struct OAuthCredential {
    std::string providerId; // "google.com", "apple.com"
    std::string idToken;
    std::string accessToken;
    std::string rawNonce; // Apple: the nonce whose SHA-256 the ID token carries

    static OAuthCredential google(std::string idToken, std::string accessToken = {})
    {
        return {"google.com", std::move(idToken), std::move(accessToken), {}};
    }
    static OAuthCredential apple(std::string idToken, std::string rawNonce)
    {
        return {"apple.com", std::move(idToken), {}, std::move(rawNonce)};
    }
};

} // namespace merovin::auth
