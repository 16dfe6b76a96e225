#pragma once

#include "app/services/locations/geocoding_service.h"

#include <QCoroTask>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class CloudClients;

// The address look-ups the template designer and wizard make, through the run's clients.
QCoro::Task<std::vector<PlaceSuggestion>> searchPlaces(std::shared_ptr<CloudClients> clients, QString text);
QCoro::Task<std::optional<PlaceSuggestion>> placeAt(std::shared_ptr<CloudClients> clients, double lat, double lng);

} // namespace merovin
