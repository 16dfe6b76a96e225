#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace merovin {

// The live state of one door controller, as the status answer gives it.
struct ControllerStatus {
    bool online = false;
    std::optional<qint64> lastSeenAt;
    std::optional<QString> model;
    std::optional<qint64> readerCount;

    bool operator==(const ControllerStatus&) const = default;
};

// A controller the back end has seen that no terminal record claims yet.
struct DiscoveredDevice {
    QString serialNumber;
    std::optional<QString> model;

    bool operator==(const DiscoveredDevice&) const = default;
};

// Serial number to live state.
using ControllerStatuses = QMap<QString, ControllerStatus>;

} // namespace merovin
