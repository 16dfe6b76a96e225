#include "platform/os/geolocation.h"

#include <stdexcept>

namespace merovin {

namespace {

// No positioning back end is built in: nothing is asked and no position is given.
class UnavailableGeolocation final : public GeolocationSource {
public:
    QCoro::Task<LocationPermission> checkPermission() override { co_return LocationPermission::deniedForever; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::deniedForever; }
    QCoro::Task<GeoPosition> currentPosition() override
    {
        throw std::runtime_error("no location service on this system");
        co_return GeoPosition{};
    }
};

} // namespace

std::unique_ptr<GeolocationSource> createSystemGeolocation()
{
    return std::make_unique<UnavailableGeolocation>();
}

} // namespace merovin
