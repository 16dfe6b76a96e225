#include "platform/prefs/memory_preferences.h"

namespace merovin {

std::optional<PreferenceValue> MemoryPreferences::value(const QString& key) const
{
    const auto found = values_.constFind(key);
    if (found == values_.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void MemoryPreferences::store(const QString& key, std::optional<PreferenceValue> value)
{
    if (failWrites_) {
        throw PreferencesError("preferences store is not writable");
    }
    if (value) {
        values_.insert(key, std::move(*value));
    } else {
        values_.remove(key);
    }
    ++writeCount_;
}

void MemoryPreferences::load()
{
    if (failReloads_) {
        throw PreferencesError("preferences store is not readable");
    }
}

} // namespace merovin
