/*
 * Answers forward and reverse geocoding from a fixed table, so the same query gives the same
 * places on each run. GeocoderApi::handle picks the route by the first segment and selects rows of
 * the table; featureOf turns a row into a GeoJSON feature and collection wraps the features as the
 * answer. A search that finds nothing still answers 200, with an empty collection. No state is
 * kept between requests, so calls may come in any order.
 */
#include "tools/sandbox/api/geocoder_api.h"

#include "platform/json/json.h"

#include <cmath>
#include <limits>

namespace merovin::sandbox {

namespace {

// The strings are UTF-8 and never null, because searchText and featureOf read them unchecked. An
// empty string marks a part the place does not have.
struct Place {
    const char* street;
    const char* housenumber;
    const char* name;
    const char* postcode;
    const char* city;
    const char* country;
    double latitude;
    double longitude;
};

// The order of the rows matters: a search answers in this order without ranking, so it also
// decides which matches a limit cuts off.
constexpr Place kPlaces[] = {
    {"Ilica", "42", "", "10000", "Zagreb", "Croatia", 45.8131, 15.9683},
    {"Savska cesta", "41", "", "10000", "Zagreb", "Croatia", 45.8008, 15.9639},
    {"Riva", "7", "", "21000", "Split", "Croatia", 43.5081, 16.4402},
    {"", "", "Arena Zagreb", "10020", "Zagreb", "Croatia", 45.7714, 15.9434},
    {"Kurfürstendamm", "21", "", "10719", "Berlin", "Germany", 52.5030, 13.3290},
    {"Baker Street", "221", "", "NW1 6XE", "London", "United Kingdom", 51.5238, -0.1586},
    {"Rue de Rivoli", "99", "", "75001", "Paris", "France", 48.8606, 2.3376},
    {"Broadway", "1600", "", "10019", "New York", "United States", 40.7608, -73.9845},
};

// One string over all parts lets the words of a query match in any order and across fields. The
// first row gives "ilica 42  10000 zagreb croatia"; the double blank left by the empty name does
// no harm, as query words hold no blanks.
QString searchText(const Place& place)
{
    return QStringList{QString::fromUtf8(place.street), QString::fromUtf8(place.housenumber),
                       QString::fromUtf8(place.name),   QString::fromUtf8(place.postcode),
                       QString::fromUtf8(place.city),   QString::fromUtf8(place.country)}
        .join(QLatin1Char(' '))
        .toLower();
}

Json featureOf(const Place& place)
{
    Json properties = Json::object();
    const std::pair<const char*, const char*> parts[] = {{"street", place.street}, {"housenumber", place.housenumber},
                                                         {"name", place.name},     {"postcode", place.postcode},
                                                         {"city", place.city},     {"country", place.country}};
    for (const auto& [key, value] : parts) {
        // An absent part is left out instead of sent as "", so the Arena Zagreb row has neither
        // street nor housenumber.
        if (*value != '\0') {
            properties[key] = value;
        }
    }
    // GeoJSON puts longitude first, the reverse of the table: the first row becomes [15.9683,
    // 45.8131].
    return {{"type", "Feature"},
            {"geometry", {{"type", "Point"}, {"coordinates", {place.longitude, place.latitude}}}},
            {"properties", properties}};
}

HttpResponse collection(Json features)
{
    return HttpResponse::json(200, {{"type", "FeatureCollection"}, {"features", std::move(features)}});
}

} // namespace

HttpResponse GeocoderApi::handle(const HttpRequest& request, const QStringList& segments) const
{
    // "/api/" and "/api" alike.
    const bool oneSegment = segments.size() == 1 || (segments.size() == 2 && segments[1].isEmpty());
    // An empty segment list is refused here too, so segments[0] exists below.
    if (request.method != "GET" || !oneSegment) {
        return HttpResponse::json(404, {{"message", "not found"}});
    }
    if (segments[0] == QLatin1String("api")) {
        const QStringList words =
            queryText(request, QStringLiteral("q")).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool limitRead = false;
        // A limit that is no integer leaves limitRead false and the search uncapped, while 0 or a
        // negative limit gives no features.
        const int limit = queryText(request, QStringLiteral("limit")).toInt(&limitRead);
        Json features = Json::array();
        for (const Place& place : kPlaces) {
            const QString text = searchText(place);
            // Starting from false without words keeps a blank query from matching the whole table.
            bool all = !words.isEmpty();
            for (const QString& word : words) {
                // A word matches anywhere in the text, so "zag" finds the Zagreb rows, but "ilica
                // 41" finds nothing because both words must be in the same row.
                all = all && text.contains(word);
            }
            if (all && (!limitRead || static_cast<int>(features.size()) < limit)) {
                features.push_back(featureOf(place));
            }
        }
        return collection(std::move(features));
    }
    if (segments[0] == QLatin1String("reverse")) {
        bool latRead = false;
        bool lonRead = false;
        const double lat = queryText(request, QStringLiteral("lat")).toDouble(&latRead);
        const double lon = queryText(request, QStringLiteral("lon")).toDouble(&lonRead);
        if (!latRead || !lonRead) {
            return HttpResponse::json(400, {{"message", "lat and lon are required"}});
        }
        // Stays null when no distance compares as smaller, as with a latitude of "nan", hence the
        // null test below.
        const Place* nearest = nullptr;
        double best = std::numeric_limits<double>::max();
        for (const Place& place : kPlaces) {
            // A plain distance in degrees, not in metres: for 45.81, 15.97 the Ilica row is about
            // 0.004 away and the Savska cesta row about 0.011, so Ilica wins. On a tie the earlier
            // row stays.
            const double distance = std::hypot(place.latitude - lat, place.longitude - lon);
            if (distance < best) {
                best = distance;
                nearest = &place;
            }
        }
        Json features = Json::array();
        // Only places within about a degree count as found.
        if (nearest != nullptr && best < 1.0) {
            features.push_back(featureOf(*nearest));
        }
        return collection(std::move(features));
    }
    return HttpResponse::json(404, {{"message", "not found"}});
}

} // namespace merovin::sandbox
