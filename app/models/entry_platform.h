#pragma once

#include "app/models/scan_event.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace merovin {

// An outside entry platform whose visits the back end writes into scan_events.
struct EntryPlatform {
    QString id;
    QString visitEventType;
    QString name;
    QString iconAsset;

    // The platforms in table order: MultiSport, then PassSport.
    static const std::vector<EntryPlatform>& all();
    // The platform whose visit type is the event's type; nullptr for reader scans and other events.
    static const EntryPlatform* of(const ScanEvent& event);
    static const EntryPlatform* ofEventType(const QString& eventType);
    // The visit types in table order.
    static QStringList eventTypes();

    bool operator==(const EntryPlatform&) const = default;
};

} // namespace merovin
