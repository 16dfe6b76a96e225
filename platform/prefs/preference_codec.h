#pragma once

#include "platform/prefs/preferences.h"

#include <QMap>
#include <nlohmann/json.hpp>

namespace merovin {

// The file form of a preferences map: a JSON object whose value kinds carry the preference kinds.
nlohmann::ordered_json encodePreferences(const QMap<QString, PreferenceValue>& values);
// Entries of a kind that no preference has (null, objects, mixed arrays, integers out of range) are left
// out and named in `skippedKeys`. Throws PreferencesError when `document` is not an object.
QMap<QString, PreferenceValue> decodePreferences(const nlohmann::ordered_json& document,
                                                 QStringList* skippedKeys = nullptr);

} // namespace merovin
