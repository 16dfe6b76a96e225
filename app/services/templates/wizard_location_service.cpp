/*
 * Checks the permission, requests it if needed, then reads the position, and folds a refusal or a
 * std::exception into one empty result, so callers have a single failure case to handle.
 */
#include "app/services/templates/wizard_location_service.h"

#include "platform/async/scope_link.h"
#include "platform/os/geolocation.h"

namespace merovin {

QCoro::Task<std::optional<std::pair<double, double>>> WizardLocationService::currentLatLng()
{
    try {
        LocationPermission permission = co_await location_.checkPermission();
        if (permission == LocationPermission::denied) {
            permission = co_await location_.requestPermission();
        }
        // Covers both a refusal just given to the request and a permanent one, which skipped the
        // request.
        if (permission == LocationPermission::denied || permission == LocationPermission::deniedForever) {
            co_return std::nullopt;
        }
        const GeoPosition position = co_await location_.currentPosition();
        co_return std::make_pair(position.latitude, position.longitude);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace merovin
