#pragma once

#include "app/models/onboarding_prefill.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin::firestore {
class Map;
}
namespace merovin::auth {
struct AuthUser;
}

namespace merovin {

class CloudClients;

// What the onboarding gate needs of the signed-in user.
struct OnboardingAccount {
    bool isOAuth = false;              // a google.com or apple.com provider is linked
    std::optional<qint64> createdAtMs; // the account's creation time
};

// Gives the signed-in user's users document, none when it does not exist; may fail.
using OnboardingReader = std::function<QCoro::Task<std::optional<firestore::Map>>()>;
// The current user as the gate sees it, none when nobody is signed in.
using OnboardingAccountSource = std::function<std::optional<OnboardingAccount>()>;

OnboardingAccount onboardingAccountOf(const auth::AuthUser& user);
// The clients' current user; none when nobody is signed in or it cannot be read.
std::optional<OnboardingAccount> currentOnboardingAccount(const CloudClients& clients);

// True while the account was created less than one hour ago.
bool onboardingFirstHour(const std::optional<OnboardingAccount>& account, qint64 nowMs);
// The gate's answer from the document read: a boolean needsOnboarding decides; no document: an OAuth account
// needs onboarding, else the first-hour rule; a failed read: the first-hour rule.
bool needsOnboardingFrom(bool readFailed, const std::optional<firestore::Map>& document,
                         const std::optional<OnboardingAccount>& account, qint64 nowMs);
OnboardingPrefill onboardingPrefillFrom(const firestore::Map& document);

// Reads the document (at most 3 s) and answers whether the person must finish onboarding; never fails.
QCoro::Task<bool> resolveNeedsOnboarding(OnboardingReader reader, OnboardingAccountSource account);
// The prefill of the onboarding form from the document (at most 3 s); empty on any failure.
QCoro::Task<OnboardingPrefill> resolveOnboardingPrefill(OnboardingReader reader);

} // namespace merovin
