#pragma once

#include "app/models/hex_color.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// A look of the public sign-up page; colours are "#" and six hexadecimal digits.
struct EnrollPreset {
    QString id;
    QString label;
    QString backgroundColor;
    QString titleColor;
    QString buttonColor;
    QString fieldVariant;
    std::optional<QString> textColor;

    bool operator==(const EnrollPreset&) const = default;
};

// "brand", "dark" and "light", in that order.
const std::vector<EnrollPreset>& fixedEnrollPresets();
// The look drawn from the pass: its background, readable text of the same hue and the accent made readable.
EnrollPreset yourBrandEnrollPreset(const std::optional<QColor>& accent, const QColor& background);
// "yours" from the pass colours, then the fixed looks.
std::vector<EnrollPreset> enrollPresetsFor(const std::optional<QColor>& accent, const QColor& background);

} // namespace merovin
