#include "app/services/locations/location_preference_service.h"

#include "app/log/log_categories.h"
#include "platform/prefs/preferences_store.h"

namespace merovin {

QCoro::Task<bool> LocationPreferenceService::clearCurrentLocation()
{
    try {
        const auto store = co_await PreferencesStore::open();
        co_await store->remove(kEarlierKey);
        currentLocationId().reset();
        co_return true;
    } catch (const std::exception& error) {
        qCDebug(lcLocations) << "LocationPreferenceService: could not clear the earlier desk location:" << error.what();
        co_return false;
    }
}

std::optional<QString>& LocationPreferenceService::currentLocationId()
{
    static std::optional<QString> id;
    return id;
}

} // namespace merovin
