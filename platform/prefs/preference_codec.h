#pragma once

#include "platform/json/json_fwd.h"
#include "platform/prefs/preferences.h"

#include <QMap>

namespace merovin {

// The file form of a preferences map: a JSON object whose value kinds carry the preference kinds.
Json encodePreferences(const QMap<QString, PreferenceValue>& values);
// Entries of a kind that no preference has (null, objects, mixed arrays, integers out of range) are left
// out and named in `skippedKeys`. Throws PreferencesError when `document` is not an object.
QMap<QString, PreferenceValue> decodePreferences(const Json& document, QStringList* skippedKeys = nullptr);

} // namespace merovin
