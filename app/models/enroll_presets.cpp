#include "app/models/enroll_presets.h"

#include "app/models/color_contrast.h"

#include <algorithm>

namespace merovin {

const std::vector<EnrollPreset>& fixedEnrollPresets()
{
    static const std::vector<EnrollPreset> presets{
        {"brand", "Brand", "#E6965A", "#141A21", "#DB3B33", "outlined", std::nullopt},
        {"dark", "Dark", "#141A21", "#FFFFFF", "#DB3B33", "filled", std::nullopt},
        {"light", "Light", "#FFFFFF", "#141A21", "#DB3B33", "underlined", std::nullopt},
    };
    return presets;
}

EnrollPreset yourBrandEnrollPreset(const std::optional<QColor>& accent, const QColor& background)
{
    const bool dark = colorBrightness(background) < 128;
    const QColor hsl = background.toHsl();
    const double saturation = std::min(0.6 * hsl.hslSaturationF(), 0.3);
    QColor text = QColor::fromHslF(std::max(0.0F, hsl.hslHueF()), static_cast<float>(saturation), dark ? 0.96F : 0.11F);
    if (contrastRatio(text, background) < 7) {
        text = dark ? QColor(Qt::white) : QColor(Qt::black);
    }
    QColor button = text;
    if (accent) {
        QColor candidate = accent->toHsl();
        for (int step = 0; step <= 25; ++step) {
            if (contrastRatio(candidate, background) >= 3) {
                button = candidate;
                break;
            }
            const float lightness = std::clamp(candidate.lightnessF() + (dark ? 0.03F : -0.03F), 0.0F, 1.0F);
            candidate = QColor::fromHslF(std::max(0.0F, candidate.hslHueF()), candidate.hslSaturationF(), lightness);
        }
    }
    const QString textHex = upperHex(text);
    return {"yours", "Your brand", upperHex(background), textHex, upperHex(button), "outlined", textHex};
}

std::vector<EnrollPreset> enrollPresetsFor(const std::optional<QColor>& accent, const QColor& background)
{
    std::vector<EnrollPreset> presets{yourBrandEnrollPreset(accent, background)};
    const auto& fixed = fixedEnrollPresets();
    presets.insert(presets.end(), fixed.begin(), fixed.end());
    return presets;
}

} // namespace merovin
