#pragma once

#include "platform/os/geolocation.h"

#include <optional>
#include <stdexcept>

namespace merovin {

// Answers `permission`; a request gives `afterRequest`; the fix is `position`, or throws without one.
class FakeGeolocation final : public GeolocationSource {
public:
    LocationPermission permission = LocationPermission::whileInUse;
    LocationPermission afterRequest = LocationPermission::whileInUse;
    std::optional<GeoPosition> position = GeoPosition{45.815, 15.982};
    int requests = 0;

    QCoro::Task<LocationPermission> checkPermission() override { co_return permission; }
    QCoro::Task<LocationPermission> requestPermission() override
    {
        ++requests;
        permission = afterRequest;
        co_return permission;
    }
    QCoro::Task<GeoPosition> currentPosition() override
    {
        if (!position) {
            throw std::runtime_error("no position");
        }
        co_return *position;
    }
};

} // namespace merovin
