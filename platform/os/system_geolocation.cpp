#include "platform/os/geolocation.h"

#include <QtGlobal>

namespace merovin {

#if defined(Q_OS_LINUX)
// platform/os/linux/geoclue_geolocation_linux.cpp
std::unique_ptr<GeolocationSource> createGeoClueGeolocation(GeolocationSettings settings);
#else
namespace {

// No positioning back end is built in: nothing is asked and no position is given.
class UnavailableGeolocation final : public GeolocationSource {
public:
    QCoro::Task<LocationPermission> checkPermission() override { co_return LocationPermission::deniedForever; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::deniedForever; }
    QCoro::Task<GeoPosition> currentPosition() override
    {
        throw GeolocationError("unavailable", "no location service on this system");
        co_return GeoPosition{};
    }
};

} // namespace
#endif

std::unique_ptr<GeolocationSource> createSystemGeolocation(GeolocationSettings settings)
{
#if defined(Q_OS_LINUX)
    return createGeoClueGeolocation(std::move(settings));
#else
    (void)settings;
    return std::make_unique<UnavailableGeolocation>();
#endif
}

} // namespace merovin
