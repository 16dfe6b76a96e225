#include "platform/os/geolocation.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include "platform/os/windows/location_api_windows.h"
#include "platform/os/worker_geolocation.h"
#endif

namespace merovin {

#if defined(Q_OS_LINUX)
// platform/os/linux/geoclue_geolocation_linux.cpp
std::unique_ptr<GeolocationSource> createGeoClueGeolocation(GeolocationSettings settings);
#elif defined(Q_OS_WIN)
namespace {

// What the program may do: a state the service could not tell leaves the answer to the fix.
LocationPermission permissionOf(os::WindowsLocationState state)
{
    switch (state) {
    case os::WindowsLocationState::denied:
        return LocationPermission::denied;
    case os::WindowsLocationState::unsupported:
        return LocationPermission::deniedForever;
    case os::WindowsLocationState::available:
    case os::WindowsLocationState::failed:
    case os::WindowsLocationState::timedOut:
        break;
    }
    return LocationPermission::whileInUse;
}

GeoPosition positionOf(const os::WindowsLocationFix& fix)
{
    switch (fix.state) {
    case os::WindowsLocationState::available:
        return GeoPosition{fix.latitude, fix.longitude};
    case os::WindowsLocationState::denied:
        throw GeolocationError("denied", "location is turned off for desktop programs");
    case os::WindowsLocationState::unsupported:
        throw GeolocationError("unavailable", "no location service on this system");
    case os::WindowsLocationState::timedOut:
        throw GeolocationError("timeout", "the location service gave no position in time");
    case os::WindowsLocationState::failed:
        break;
    }
    throw GeolocationError("failed", "the location service failed");
}

// The Windows location service through the COM Location API, read on a worker.
std::unique_ptr<GeolocationSource> createWindowsGeolocation(GeolocationSettings settings)
{
    const int timeoutMs = settings.timeoutMs;
    BlockingLocationService service;
    service.checkPermission = [] { return permissionOf(os::windowsLocationState()); };
    service.requestPermission = [] { return permissionOf(os::requestWindowsLocation()); };
    service.currentPosition = [timeoutMs] { return positionOf(os::readWindowsLocation(timeoutMs)); };
    return createWorkerGeolocation(std::move(service));
}

} // namespace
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
#elif defined(Q_OS_WIN)
    return createWindowsGeolocation(std::move(settings));
#else
    (void)settings;
    return std::make_unique<UnavailableGeolocation>();
#endif
}

} // namespace merovin
