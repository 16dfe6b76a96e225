#pragma once

#include <QtGlobal>
#include <optional>

namespace merovin {

// How the read of the signed-in person's `users` document ended.
enum class UsersDocumentRead { found, missing, failed };

// What the onboarding decision reads of the document and of the signed-in identity.
struct OnboardingInputs {
    UsersDocumentRead read = UsersDocumentRead::failed;
    // The document's `needsOnboarding` when it is a boolean.
    std::optional<bool> documentFlag;
    bool signedIn = false;
    // Any linked provider is Google or Apple.
    bool oauthSignIn = false;
    // The account's creation time in epoch milliseconds; 0 when unknown.
    qint64 createdAtMs = 0;
    qint64 nowMs = 0;
};

inline constexpr qint64 kNewAccountWindowMs = 3'600'000;

// Whether the signed-in person still has to onboard: the document's flag when it was read; a missing document
// for a Google or Apple sign-in; else (also after a failed read) an account created less than an hour ago.
bool onboardingNeeded(const OnboardingInputs& inputs);

} // namespace merovin
