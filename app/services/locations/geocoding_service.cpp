#include "app/services/locations/geocoding_service.h"

#include "app/config/location_endpoints.h"
#include "app/log/log_categories.h"
#include "platform/async/scope_link.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QLocale>
#include <QUrl>

namespace merovin {

namespace {

constexpr int kSuggestionLimit = 5;

// A property in its text form, trimmed; "" when absent.
QString part(const Json& properties, const char* key)
{
    const auto found = properties.find(key);
    if (found == properties.end() || found->is_null()) {
        return {};
    }
    const std::string text = found->is_string() ? found->get<std::string>() : found->dump();
    return QString::fromStdString(text).trimmed();
}

QString joined(const QStringList& parts, const QString& separator)
{
    QStringList present;
    for (const QString& text : parts) {
        if (!text.isEmpty()) {
            present.append(text);
        }
    }
    return present.join(separator);
}

HttpCall geocoderCall(const QString& pathAndQuery)
{
    HttpCall call;
    call.url = QUrl(LocationEndpoints::current().geocoderBaseUrl + pathAndQuery, QUrl::StrictMode);
    call.headers.set("User-Agent", "Merovin/1.0");
    call.timeoutMs = GeocodingService::kTimeLimitMs;
    return call;
}

} // namespace

QString placeLabel(const Json& properties)
{
    QString first = joined({part(properties, "street"), part(properties, "housenumber")}, QStringLiteral(" "));
    if (first.isEmpty()) {
        first = part(properties, "name");
    }
    const QString second = joined({part(properties, "postcode"), part(properties, "city")}, QStringLiteral(" "));
    return joined({first, second, part(properties, "country")}, QStringLiteral(", "));
}

std::optional<std::vector<PlaceSuggestion>> parsePlaces(const QByteArray& body)
{
    const std::optional<Json> answer = parseJson(body);
    if (!answer || !answer->is_object()) {
        return std::nullopt;
    }
    std::vector<PlaceSuggestion> places;
    const auto features = answer->find("features");
    if (features == answer->end() || features->is_null()) {
        return places;
    }
    if (!features->is_array()) {
        return std::nullopt;
    }
    for (const Json& feature : *features) {
        if (!feature.is_object()) {
            return std::nullopt;
        }
        Json coordinates = Json::array();
        if (const auto geometry = feature.find("geometry"); geometry != feature.end() && !geometry->is_null()) {
            if (!geometry->is_object()) {
                return std::nullopt;
            }
            if (const auto found = geometry->find("coordinates"); found != geometry->end() && !found->is_null()) {
                if (!found->is_array()) {
                    return std::nullopt;
                }
                coordinates = *found;
            }
        }
        Json properties = Json::object();
        if (const auto found = feature.find("properties"); found != feature.end() && !found->is_null()) {
            if (!found->is_object()) {
                return std::nullopt;
            }
            properties = *found;
        }
        if (coordinates.size() < 2) {
            continue;
        }
        if (!coordinates[0].is_number() || !coordinates[1].is_number()) {
            return std::nullopt;
        }
        const QString label = placeLabel(properties);
        if (label.isEmpty()) {
            continue;
        }
        places.push_back({label, coordinates[1].get<double>(), coordinates[0].get<double>()});
    }
    return places;
}

QString shortestDecimal(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QCoro::Task<std::vector<PlaceSuggestion>> GeocodingService::autocomplete(QString text) const
{
    const QString query = text.trimmed();
    if (query.size() < 3) {
        co_return std::vector<PlaceSuggestion>{};
    }
    try {
        const HttpCall call =
            geocoderCall(QStringLiteral("/api/?q=") + QString::fromLatin1(QUrl::toPercentEncoding(query)) +
                         QStringLiteral("&limit=") + QString::number(kSuggestionLimit));
        const HttpResponse response = co_await http_->send(call);
        if (response.status >= 300) {
            co_return std::vector<PlaceSuggestion>{};
        }
        std::optional<std::vector<PlaceSuggestion>> places = parsePlaces(response.body);
        if (!places) {
            co_return std::vector<PlaceSuggestion>{};
        }
        if (places->size() > kSuggestionLimit) {
            places->resize(kSuggestionLimit);
        }
        co_return std::move(*places);
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "GeocodingService: search failed:" << error.what();
        co_return std::vector<PlaceSuggestion>{};
    }
}

QCoro::Task<std::optional<PlaceSuggestion>> GeocodingService::reverse(double latitude, double longitude) const
{
    try {
        const HttpCall call = geocoderCall(QStringLiteral("/reverse/?lat=") + shortestDecimal(latitude) +
                                           QStringLiteral("&lon=") + shortestDecimal(longitude));
        const HttpResponse response = co_await http_->send(call);
        if (response.status > 299) {
            co_return std::nullopt;
        }
        const std::optional<std::vector<PlaceSuggestion>> places = parsePlaces(response.body);
        if (!places || places->empty()) {
            co_return std::nullopt;
        }
        co_return places->front();
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "GeocodingService: reverse look-up failed:" << error.what();
        co_return std::nullopt;
    }
}

} // namespace merovin
