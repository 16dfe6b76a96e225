/*
 * Settles the geocoder's base URL and the camera gateway domain. current() hands the build's
 * settings and the environment variable to resolve(), unless a test has stored a replacement. That
 * replacement sits in this file's own slot, separate from the one for sign-in, so a test that
 * needs both sets both.
 */
#include "app/config/location_endpoints.h"

#include "app/config/deployment_settings.h"
#include "app/config/firebase_options.h"

#include <optional>

namespace merovin {

namespace {

const QString kCameraGatewayDomain = QStringLiteral("gateway.merovin.app");

std::optional<LocationEndpoints>& overrideSlot()
{
    static std::optional<LocationEndpoints> slot;
    return slot;
}

} // namespace

LocationEndpoints LocationEndpoints::resolve(const DeploymentSettings& deployment, const QString& backendVariable)
{
    LocationEndpoints endpoints;
    endpoints.cameraGatewayDomain = kCameraGatewayDomain;
    const QString sandbox = FirebaseOptions::sandboxUrlFor(deployment, backendVariable);
    // The order matters: a sandbox wins over a geocoder named by the deployment. The last branch
    // is reached by deployments only, since a build without one always has a sandbox URL.
    // geocoderHost is taken as it stands, while the back end's host gets "/geocoder" added.
    if (!sandbox.isEmpty()) {
        endpoints.geocoderBaseUrl = sandbox + QStringLiteral("/geocoder");
    } else if (!deployment.geocoderHost.isEmpty()) {
        endpoints.geocoderBaseUrl = deployment.geocoderHost;
    } else {
        endpoints.geocoderBaseUrl = deployment.backendHost + QStringLiteral("/geocoder");
    }
    return endpoints;
}

LocationEndpoints LocationEndpoints::current()
{
    if (overrideSlot()) {
        return *overrideSlot();
    }
    return resolve(DeploymentSettings::build(), qEnvironmentVariable(FirebaseOptions::kBackendUrlVariable));
}

void LocationEndpoints::setForTesting(const LocationEndpoints& endpoints)
{
    overrideSlot() = endpoints;
}

void LocationEndpoints::resetForTesting()
{
    overrideSlot().reset();
}

} // namespace merovin
