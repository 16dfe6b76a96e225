#include "app/config/auth_endpoints.h"

#include "app/config/firebase_options.h"

#include <optional>

namespace merovin {

namespace {

// The sandbox's test OAuth client; a real build sets the registered desktop client here.
const QString kGoogleClientId = QStringLiteral("merovin-desktop-sandbox");
const QString kAppleClientId = QStringLiteral("merovin-apple-sandbox");

std::optional<AuthEndpoints>& overrideSlot()
{
    static std::optional<AuthEndpoints> slot;
    return slot;
}

} // namespace

AuthEndpoints AuthEndpoints::current()
{
    if (overrideSlot()) {
        return *overrideSlot();
    }
    AuthEndpoints endpoints;
    endpoints.backendUrl = FirebaseOptions::backendUrlFrom(qEnvironmentVariable(FirebaseOptions::kBackendUrlVariable));
    endpoints.webAppUrl = endpoints.backendUrl;
    endpoints.googleClientId = kGoogleClientId;
    endpoints.googleAuthorizeUrl = endpoints.backendUrl + QStringLiteral("/o/oauth2/v2/auth");
    endpoints.googleTokenUrl = endpoints.backendUrl + QStringLiteral("/token");
    endpoints.appleClientId = kAppleClientId;
    endpoints.appleAuthorizeUrl = endpoints.backendUrl + QStringLiteral("/auth/authorize");
    endpoints.websiteUrl = endpoints.backendUrl;
    return endpoints;
}

void AuthEndpoints::setForTesting(const AuthEndpoints& endpoints)
{
    overrideSlot() = endpoints;
}

void AuthEndpoints::resetForTesting()
{
    overrideSlot().reset();
}

} // namespace merovin
