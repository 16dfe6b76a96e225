/*
 * Address and position look-ups written as coroutines that take shared ownership of the clients or
 * source they use. The two address look-ups run a geocoder over the clients' HTTP object, so
 * `clients` must not be null, while positionSourceOf supplies the source that currentPlacePosition
 * reads.
 */
#include "app/main/place_lookup.h"

#include "app/navigation/context/app_context.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/templates/wizard_location_service.h"
#include "platform/os/geolocation.h"

namespace merovin {

QCoro::Task<std::vector<PlaceSuggestion>> searchPlaces(std::shared_ptr<CloudClients> clients, QString text)
{
    const GeocodingService geocoder(clients->http());
    std::vector<PlaceSuggestion> places = co_await geocoder.autocomplete(text);
    co_return places;
}

QCoro::Task<std::optional<PlaceSuggestion>> placeAt(std::shared_ptr<CloudClients> clients, double lat, double lng)
{
    const GeocodingService geocoder(clients->http());
    std::optional<PlaceSuggestion> place = co_await geocoder.reverse(lat, lng);
    co_return place;
}

std::shared_ptr<GeolocationSource> positionSourceOf(AppContext& context)
{
    // Filled into the context itself, so later callers share the one source.
    if (!context.geolocation) {
        context.geolocation = createSystemGeolocation();
    }
    return context.geolocation;
}

QCoro::Task<std::optional<std::pair<double, double>>> currentPlacePosition(std::shared_ptr<GeolocationSource> source)
{
    if (!source) {
        co_return std::nullopt;
    }
    // The service works on a reference; the by-value `source` parameter keeps the object alive
    // while the coroutine is suspended.
    WizardLocationService service(*source);
    std::optional<std::pair<double, double>> position = co_await service.currentLatLng();
    co_return position;
}

} // namespace merovin
