#pragma once

#include "app/models/enroll_config.h"
#include "app/models/enroll_presets.h"
#include "platform/json/json_fwd.h"

#include <QString>

namespace merovin {

class AppLocalizations;

// The stored sign-up form (`enrollForm`) of a configuration in the look of a preset, keys in the stored
// order. Without texts the English defaults are written. Link addresses that are not web addresses are
// left out.
Json enrollFormObject(const EnrollPreset& preset, const QString& businessName, const EnrollConfig& config,
                      const AppLocalizations* texts);
QString enrollFormJson(const EnrollPreset& preset, const QString& businessName, const EnrollConfig& config,
                       const AppLocalizations* texts);
// "Join {name}" in the catalogue's language, or in English without one.
QString enrollJoinTitle(const QString& businessName, const AppLocalizations* texts);

} // namespace merovin
