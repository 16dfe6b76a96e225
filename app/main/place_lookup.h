#pragma once

#include "app/services/locations/geocoding_service.h"

#include <QCoroTask>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class AppContext;
class CloudClients;
class GeolocationSource;

// The address look-ups the template designer and wizard make, through the run's clients.
QCoro::Task<std::vector<PlaceSuggestion>> searchPlaces(std::shared_ptr<CloudClients> clients, QString text);
QCoro::Task<std::optional<PlaceSuggestion>> placeAt(std::shared_ptr<CloudClients> clients, double lat, double lng);

// The run's position source: the context's, else the system's, made at the first use and kept.
std::shared_ptr<GeolocationSource> positionSourceOf(AppContext& context);
// The current position through the source (none on a refusal or any failure).
QCoro::Task<std::optional<std::pair<double, double>>> currentPlacePosition(std::shared_ptr<GeolocationSource> source);

} // namespace merovin
