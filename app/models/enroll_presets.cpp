/*
 * Keeps the built-in sign-up looks and combines them with the look derived from a pass.
 */
#include "app/models/enroll_presets.h"

#include "app/models/color_contrast.h"

#include <algorithm>

namespace merovin {

const std::vector<EnrollPreset>& fixedEnrollPresets()
{
    // Built on first use and kept for the program's life, so references into it stay valid. The
    // values are positional and must follow the member order of EnrollPreset, with the text colour
    // last.
    static const std::vector<EnrollPreset> presets{
        {"brand", "Brand", "#E6965A", "#141A21", "#DB3B33", "outlined", std::nullopt},
        {"dark", "Dark", "#141A21", "#FFFFFF", "#DB3B33", "filled", std::nullopt},
        {"light", "Light", "#FFFFFF", "#141A21", "#DB3B33", "underlined", std::nullopt},
    };
    return presets;
}

std::vector<EnrollPreset> enrollPresetsFor(const std::optional<QColor>& accent, const QColor& background,
                                           const QString& yoursLabel)
{
    std::vector<EnrollPreset> presets{yourBrandEnrollPreset(accent, background, yoursLabel)};
    const auto& fixed = fixedEnrollPresets();
    presets.insert(presets.end(), fixed.begin(), fixed.end());
    return presets;
}

const EnrollPreset& publishedEnrollPreset(const QString& presetId)
{
    const std::vector<EnrollPreset>& presets = fixedEnrollPresets();
    for (const EnrollPreset& preset : presets) {
        if (preset.id == presetId) {
            return preset;
        }
    }
    // Unknown ids land on the first entry, so reordering the list would change the look they get.
    return presets.front();
}

} // namespace merovin
