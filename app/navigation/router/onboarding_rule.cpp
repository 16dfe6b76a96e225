/*
 * Decides onboarding from how the document read ended, falling back on the account's age.
 */
#include "app/navigation/router/onboarding_rule.h"

namespace merovin {

namespace {

bool createdWithinTheHour(const OnboardingInputs& inputs)
{
    // An age of 600,000 ms passes and exactly 3,600,000 ms does not; an unknown creation time of 0
    // never counts as new.
    return inputs.signedIn && inputs.createdAtMs > 0 && inputs.nowMs - inputs.createdAtMs < kNewAccountWindowMs;
}

} // namespace

bool onboardingNeeded(const OnboardingInputs& inputs)
{
    switch (inputs.read) {
    case UsersDocumentRead::found:
        return inputs.documentFlag.value_or(false);
    case UsersDocumentRead::missing:
        return (inputs.signedIn && inputs.oauthSignIn) || createdWithinTheHour(inputs);
    case UsersDocumentRead::failed:
        break;
    }
    return createdWithinTheHour(inputs);
}

} // namespace merovin
