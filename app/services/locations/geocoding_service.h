#pragma once

#include "app/models/place_suggestion.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

class HttpClient;

// The address line of a feature's properties: "street housenumber" (else the name), "postcode city" and
// the country, the non-empty ones joined by ", ".
QString placeLabel(const Json& properties);
// The suggestions of a GeoJSON answer body; none when the body is not JSON of the expected shape (a feature
// without two coordinates or a label is skipped).
std::optional<std::vector<PlaceSuggestion>> parsePlaces(const QByteArray& body);
// The shortest decimal text that reads back as `value`.
QString shortestDecimal(double value);

// Address search and reverse look-up against the build's geocoder; holds no state, never fails (a failure
// answers nothing), and gives up after 10 s.
class GeocodingService {
public:
    static constexpr qint64 kTimeLimitMs = 10'000;

    // `http`: the plain client of other hosts.
    explicit GeocodingService(HttpClient& http) : http_(&http) {}

    // At most 5 places for a text of at least 3 characters (trimmed); fewer make no request.
    QCoro::Task<std::vector<PlaceSuggestion>> autocomplete(QString text) const;
    QCoro::Task<std::optional<PlaceSuggestion>> reverse(double latitude, double longitude) const;

private:
    HttpClient* http_;
};

} // namespace merovin
