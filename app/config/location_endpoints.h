#pragma once

#include <QString>

namespace merovin {

// The build's settings of the location features: the domain under which camera gateways live (a gateway
// host is "cams-<name>." followed by it) and the geocoder's base URL (its /api/ and /reverse/ paths).
struct LocationEndpoints {
    QString cameraGatewayDomain;
    QString geocoderBaseUrl; // no trailing slash

    // The build's values; the geocoder follows the back end (the sandbox's stand-in in development).
    static LocationEndpoints current();
    static void setForTesting(const LocationEndpoints& endpoints);
    static void resetForTesting();
};

} // namespace merovin
