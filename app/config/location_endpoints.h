#pragma once

#include <QString>

namespace merovin {

struct DeploymentSettings;

// The build's settings of the location features: the domain under which camera gateways live (a gateway
// host is "cams-<name>." followed by it) and the geocoder's base URL (its /api/ and /reverse/ paths).
struct LocationEndpoints {
    QString cameraGatewayDomain;
    QString geocoderBaseUrl; // no trailing slash

    // The build's values: the deployment's geocoder, by default the back end's /geocoder (the sandbox's
    // stand-in wherever a sandbox address is in use, `backendVariable` being MEROVIN_BACKEND_URL's value).
    static LocationEndpoints resolve(const DeploymentSettings& deployment, const QString& backendVariable);
    static LocationEndpoints current();
    static void setForTesting(const LocationEndpoints& endpoints);
    static void resetForTesting();
};

} // namespace merovin
