#pragma once

#include <QCoroTask>
#include <memory>

namespace merovin {

enum class LocationPermission { denied, deniedForever, whileInUse, always };

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
};

// The operating system's location service: the permission state, one permission request and one fix at
// the best accuracy. `currentPosition` throws when the service is off, times out or has no position.
class GeolocationSource {
public:
    virtual ~GeolocationSource() = default;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    virtual QCoro::Task<GeoPosition> currentPosition() = 0;
};

// The system's location service; where the platform offers none, the permission stays denied forever.
std::unique_ptr<GeolocationSource> createSystemGeolocation();

} // namespace merovin
