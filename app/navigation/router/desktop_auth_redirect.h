#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The inputs of the sign-in redirect.
struct AuthRedirectState {
    bool signedIn = false;
    bool needsOnboarding = false;
    bool hasDefaultTemplate = false;
};

// Where the sign-in state sends `location` (compared as the whole text, query included); none to stay.
std::optional<QString> desktopAuthRedirect(const AuthRedirectState& state, const QString& location);

} // namespace merovin
