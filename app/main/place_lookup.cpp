#include "app/main/place_lookup.h"

#include "app/services/cloud/cloud_clients.h"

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

} // namespace merovin
