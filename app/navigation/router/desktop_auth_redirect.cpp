/*
 * Decides the sign-in redirect by fixed precedence: login first, then onboarding, then the choice
 * of a default template.
 */
#include "app/navigation/router/desktop_auth_redirect.h"

namespace merovin {

namespace {

// Returning none at the target itself lets the router stop; otherwise "/login" would redirect to
// "/login" until the redirect limit.
std::optional<QString> onlyAt(const QString& target, const QString& location)
{
    if (location == target) {
        return std::nullopt;
    }
    return target;
}

} // namespace

std::optional<QString> desktopAuthRedirect(const AuthRedirectState& state, const QString& location)
{
    if (!state.signedIn) {
        return onlyAt(QStringLiteral("/login"), location);
    }
    if (state.needsOnboarding) {
        return onlyAt(QStringLiteral("/onboarding"), location);
    }
    // With setup complete, the entry pages lead to "/members", while a location such as
    // "/settings" stays.
    if (state.hasDefaultTemplate) {
        if (location == QLatin1String("/") || location == QLatin1String("/login") ||
            location == QLatin1String("/onboarding") || location == QLatin1String("/template-picker")) {
            return QStringLiteral("/members");
        }
        return std::nullopt;
    }
    return onlyAt(QStringLiteral("/template-picker"), location);
}

} // namespace merovin
