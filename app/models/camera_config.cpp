/*
 * Reads a location's camera settings from a map and admits the gateway only in one strict form.
 * CameraConfig::fromMap checks the gateway first and gives up without it, then collects the
 * streams that CameraStream::fromMap can read. cameraGatewayOrigin rebuilds the address from the
 * host instead of passing the text on, so the stored gateway has one spelling.
 */
#include "app/models/camera_config.h"

#include "app/config/location_endpoints.h"

#include <QRegularExpression>
#include <QUrl>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

// Missing, non-text and blank values all end as none: "  " is none, " door " is "door".
std::optional<QString> trimmedText(const Map& map, const char* key)
{
    const Value* value = map.find(key);
    if (value == nullptr || !value->isString()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value->asString()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<CameraStream> CameraStream::fromMap(const Map& map)
{
    const std::optional<QString> id = trimmedText(map, "id");
    if (!id) {
        return std::nullopt;
    }
    CameraStream stream;
    stream.id = *id;
    stream.label = trimmedText(map, "label").value_or(*id);
    stream.hd = trimmedText(map, "hd");
    const Value* covers = map.find("coversEntryDoor");
    // Only a boolean true counts; the text "true" or the number 1 leaves it false.
    stream.coversEntryDoor = covers != nullptr && covers->isBoolean() && covers->asBool();
    return stream;
}

// Gives copies in stream order, so the result does not depend on the config's lifetime; empty when
// no stream covers the door.
std::vector<CameraStream> CameraConfig::entryDoorCameras() const
{
    std::vector<CameraStream> found;
    for (const CameraStream& stream : streams) {
        if (stream.coversEntryDoor) {
            found.push_back(stream);
        }
    }
    return found;
}

std::optional<CameraConfig> CameraConfig::fromMap(const Value& value)
{
    if (!value.isMap()) {
        return std::nullopt;
    }
    const Map& map = value.asMap();
    const Value* gateway = map.find("gateway");
    std::optional<QString> origin = gateway ? cameraGatewayOrigin(*gateway) : std::nullopt;
    // Without an accepted gateway the streams are dropped too. The reverse does not hold: a config
    // with no readable stream is still returned, and its hasStreams is false.
    if (!origin) {
        return std::nullopt;
    }
    CameraConfig config;
    config.gateway = std::move(*origin);
    if (const Value* streams = map.find("streams"); streams != nullptr && streams->isArray()) {
        for (const Value& entry : streams->asArray()) {
            if (!entry.isMap()) {
                continue;
            }
            if (std::optional<CameraStream> stream = CameraStream::fromMap(entry.asMap())) {
                config.streams.push_back(std::move(*stream));
            }
        }
    }
    return config;
}

std::optional<QString> cameraGatewayOrigin(const Value& value, const QString& domain)
{
    // An empty domain refuses every value, since the pattern below would have nothing left to tie
    // the host to.
    if (!value.isString() || domain.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(QString::fromStdString(value.asString()).trimmed(), QUrl::StrictMode);
    // port(443) answers 443 when the URL names no port, so an absent port and an explicit :443
    // both pass.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty() || url.port(443) != 443 ||
        !url.query().isEmpty() || !url.fragment().isEmpty()) {
        return std::nullopt;
    }
    if (const QString path = url.path(); !path.isEmpty() && path != QLatin1String("/")) {
        return std::nullopt;
    }
    // The domain is escaped so that its dots match only dots. In front of it, "cams-a-b." passes,
    // while "cams-a-." and "cams-a.b." do not.
    const QRegularExpression host(QStringLiteral("^cams-[a-z0-9]+(-[a-z0-9]+)*\\.") +
                                  QRegularExpression::escape(domain) + QLatin1Char('$'));
    const QString name = url.host();
    if (!host.match(name).hasMatch()) {
        return std::nullopt;
    }
    // Leaves out an explicit :443 and a lone slash, so those spellings of one gateway compare
    // equal.
    return QStringLiteral("https://") + name;
}

std::optional<QString> cameraGatewayOrigin(const Value& value)
{
    return cameraGatewayOrigin(value, LocationEndpoints::current().cameraGatewayDomain);
}

} // namespace merovin
