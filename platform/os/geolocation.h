#pragma once

#include "platform/errors/error.h"

#include <QCoroTask>
#include <QString>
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

// No position: the service is missing, refused or gave no fix in time.
class GeolocationError : public Error {
public:
    GeolocationError(const std::string& value, const std::string& message) : Error({"geolocation", value}, message) {}
};

// Where the system's location service is reached (on Linux, GeoClue on the D-Bus system bus; on Windows the
// COM Location API, which takes only the time-out).
struct GeolocationSettings {
    // A bus address; empty: the system bus.
    QString busAddress;
    QString service = QStringLiteral("org.freedesktop.GeoClue2");
    QString desktopId = QStringLiteral("merovin");
    int timeoutMs = 15000;
};

// The system's location service; where the platform offers none, the permission stays denied forever.
std::unique_ptr<GeolocationSource> createSystemGeolocation(GeolocationSettings settings = {});

} // namespace merovin
