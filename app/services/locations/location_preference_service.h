#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

// The desk-location key of an earlier format, removed on an account switch.
class LocationPreferenceService {
public:
    static inline const QString kEarlierKey = QStringLiteral("current_location_id");

    // Removes the earlier-format key; true when the store reports it removed (and the id below is then
    // none). Never throws.
    static QCoro::Task<bool> clearCurrentLocation();

    // The desk-location id as that format held it.
    static std::optional<QString>& currentLocationId();
};

} // namespace merovin
