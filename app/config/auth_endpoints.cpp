/*
 * Decides which hosts and OAuth clients the sign-in flows use. resolve() works purely from the
 * values it is given, and current() feeds it the build's settings and the environment variable
 * unless a test has filled the override slot. The slot is shared by current(), setForTesting() and
 * resetForTesting(), while resolve() ignores it. Nothing resolved is cached, so a changed variable
 * shows at the next current().
 */
#include "app/config/auth_endpoints.h"

#include "app/config/deployment_settings.h"
#include "app/config/firebase_options.h"

#include <optional>

namespace merovin {

namespace {

// The sandbox's test OAuth client; a real build sets the registered desktop client here.
const QString kGoogleClientId = QStringLiteral("merovin-desktop-sandbox");
const QString kAppleClientId = QStringLiteral("merovin-apple-sandbox");

std::optional<AuthEndpoints>& overrideSlot()
{
    // Built on first use, so it does not depend on the order in which files initialise their
    // globals.
    static std::optional<AuthEndpoints> slot;
    return slot;
}

} // namespace

AuthEndpoints AuthEndpoints::resolve(const DeploymentSettings& deployment, const QString& backendVariable)
{
    AuthEndpoints endpoints;
    const QString sandbox = FirebaseOptions::sandboxUrlFor(deployment, backendVariable);
    // Client ids follow the deployment, hosts follow the sandbox: a deployment run with the
    // variable set uses its own client ids with sandbox URLs.
    const bool deployed = deployment.isDeployment();
    endpoints.googleClientId = deployed ? deployment.googleClientId : kGoogleClientId;
    endpoints.googleClientSecret = deployment.googleClientSecret;
    endpoints.appleClientId = deployed ? deployment.appleClientId : kAppleClientId;
    // One host plays all the parts here, so the Google and Apple endpoints keep distinct paths
    // under it.
    if (!sandbox.isEmpty()) {
        endpoints.backendUrl = sandbox;
        endpoints.webAppUrl = sandbox;
        endpoints.passApiUrl = sandbox;
        endpoints.googleAuthorizeUrl = sandbox + QStringLiteral("/o/oauth2/v2/auth");
        endpoints.googleTokenUrl = sandbox + QStringLiteral("/token");
        endpoints.appleAuthorizeUrl = sandbox + QStringLiteral("/auth/authorize");
        endpoints.websiteUrl = sandbox;
        return endpoints;
    }
    endpoints.backendUrl = deployment.backendHost;
    endpoints.webAppUrl = deployment.webHost;
    endpoints.passApiUrl = deployment.passApiHost;
    endpoints.googleAuthorizeUrl = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
    endpoints.googleTokenUrl = QStringLiteral("https://oauth2.googleapis.com/token");
    endpoints.appleAuthorizeUrl = QStringLiteral("https://appleid.apple.com/auth/authorize");
    endpoints.websiteUrl = deployment.website.isEmpty() ? deployment.webHost : deployment.website;
    return endpoints;
}

AuthEndpoints AuthEndpoints::current()
{
    if (overrideSlot()) {
        return *overrideSlot();
    }
    return resolve(DeploymentSettings::build(), qEnvironmentVariable(FirebaseOptions::kBackendUrlVariable));
}

void AuthEndpoints::setForTesting(const AuthEndpoints& endpoints)
{
    // The given set replaces the resolved one whole; a field left blank stays blank.
    overrideSlot() = endpoints;
}

void AuthEndpoints::resetForTesting()
{
    overrideSlot().reset();
}

} // namespace merovin
