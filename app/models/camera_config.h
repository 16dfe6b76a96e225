#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// One camera of a location's gateway: the gateway's stream name, its label and its HD stream.
struct CameraStream {
    QString id;
    QString label;
    std::optional<QString> hd;
    bool coversEntryDoor = false;

    const QString& hdOrId() const { return hd ? *hd : id; }
    // None when `id` is not a non-blank text; a blank label reads as the id, a blank hd as none.
    static std::optional<CameraStream> fromMap(const firestore::Map& map);

    bool operator==(const CameraStream&) const = default;
};

// A location's camera gateway (its checked origin) and streams.
struct CameraConfig {
    QString gateway;
    std::vector<CameraStream> streams;

    bool hasStreams() const { return !gateway.isEmpty() && !streams.empty(); }
    std::vector<CameraStream> entryDoorCameras() const;
    // None when `value` is not a map or its gateway is not an allowed origin; other streams entries than
    // readable maps are skipped.
    static std::optional<CameraConfig> fromMap(const firestore::Value& value);

    bool operator==(const CameraConfig&) const = default;
};

// "https://<host>" when `value` is an https URL without user, port (443 aside), path, query or fragment
// whose host is "cams-" and hyphen-joined runs of [a-z0-9], then "." and `domain`; else none.
std::optional<QString> cameraGatewayOrigin(const firestore::Value& value, const QString& domain);
// The same against the build's gateway domain.
std::optional<QString> cameraGatewayOrigin(const firestore::Value& value);

} // namespace merovin
