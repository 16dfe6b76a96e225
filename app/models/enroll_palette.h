#pragma once

#include "platform/errors/error.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

namespace merovin {

// A text `hexColor` cannot read as hexadecimal digits.
class HexColorFormatError : public Error {
public:
    explicit HexColorFormatError(const std::string& message) : Error({"colors", "format"}, message) {}
};

// A sign-up form look; colours as "#" and six hexadecimal digits.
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

// The first "#" dropped and "FF" put in front: six digits are opaque, eight are AARRGGBB. Throws
// HexColorFormatError on text that is not hexadecimal.
QColor hexColor(const QString& text);
// The strongest saturated hue of RGBA bytes (18 buckets of 20 degrees, the lower hue on a tie), averaged
// over its pixels by chroma; none when no opaque pixel is saturated and of middle lightness.
std::optional<QColor> dominantBrandColor(const QByteArray& rgba);
// The "yours" sign-up preset: title ink tinted from the pass colour, the button the logo accent moved in
// lightness until it reads on the pass, else the title ink.
EnrollPreset yourBrandEnrollPreset(const std::optional<QColor>& logoAccent, const QColor& passColor,
                                   const QString& label);

} // namespace merovin
