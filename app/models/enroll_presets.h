#pragma once

#include "app/models/enroll_palette.h"
#include "app/models/hex_color.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// "brand", "dark" and "light", in that order.
const std::vector<EnrollPreset>& fixedEnrollPresets();
// The sign-up look stored for a preset id: the fixed look of that id, brand for any other ("yours" too).
const EnrollPreset& publishedEnrollPreset(const QString& presetId);
// "yours" (labelled `yoursLabel`) from the logo accent and the pass colour, then the fixed looks.
std::vector<EnrollPreset> enrollPresetsFor(const std::optional<QColor>& accent, const QColor& background,
                                           const QString& yoursLabel);

} // namespace merovin
