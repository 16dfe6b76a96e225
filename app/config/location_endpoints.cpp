#include "app/config/location_endpoints.h"

#include "app/config/auth_endpoints.h"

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

LocationEndpoints LocationEndpoints::current()
{
    if (overrideSlot()) {
        return *overrideSlot();
    }
    LocationEndpoints endpoints;
    endpoints.cameraGatewayDomain = kCameraGatewayDomain;
    endpoints.geocoderBaseUrl = AuthEndpoints::current().backendUrl + QStringLiteral("/geocoder");
    return endpoints;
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
