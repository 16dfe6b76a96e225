#pragma once

#include "platform/os/geolocation.h"

#include <functional>
#include <memory>

namespace merovin {

// A location service whose calls block; `currentPosition` throws GeolocationError without a fix.
struct BlockingLocationService {
    std::function<LocationPermission()> checkPermission;
    std::function<LocationPermission()> requestPermission;
    std::function<GeoPosition()> currentPosition;
};

// A position source over a blocking service: each call runs on a pool thread and answers on the application's
// thread, its error thrown to the awaiter there.
std::unique_ptr<GeolocationSource> createWorkerGeolocation(BlockingLocationService service);

} // namespace merovin
