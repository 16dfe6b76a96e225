#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace merovin {

struct RgbColor {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RgbColor&) const = default;
};

// OKLab in polar form: lightness 0..1, chroma, hue in radians (-pi..pi).
struct Oklch {
    double lightness = 0;
    double chroma = 0;
    double hue = 0;
};

enum class StampAccentSource { labelColor, backgroundColor, derived, neutral };

struct StampAccentChoice {
    std::optional<RgbColor> accent;
    std::optional<RgbColor> background;
    StampAccentSource source = StampAccentSource::neutral;
};

struct StampRing {
    double opacity = 0.95;
    RgbColor color;

    bool operator==(const StampRing&) const = default;
};

// The colours of filled and unfilled stamp slots on a pass.
struct StampStyle {
    RgbColor accent;
    RgbColor glyph;
    std::optional<StampRing> ring;
    RgbColor emptyFill;
    double emptyFillOpacity = 0.4;
    RgbColor emptyInk;
};

// "#rgb" or "#rrggbb", the hash optional, blanks around ignored; none for anything else.
std::optional<RgbColor> parseHexColor(const std::optional<QString>& text);
double relativeLuminance(const RgbColor& color);
Oklch rgbToOklch(const RgbColor& color);
// Out-of-gamut colours keep lightness and hue and lose chroma.
RgbColor oklchToRgb(const Oklch& color);
// White or near-black, whichever contrasts more.
RgbColor glyphColorFor(const RgbColor& color);
RgbColor badgeShade(const RgbColor& color);
// The colour moved in lightness until it stands out against every surface, unchanged when no move does.
RgbColor liftForVisibility(const RgbColor& color, const std::vector<double>& surfaces, double maxShift = 0.1);
StampAccentChoice stampAccentFor(std::optional<bool> adjustTextColor, const std::optional<QString>& backgroundColor,
                                 const std::optional<QString>& labelColor);
StampStyle resolveStampStyle(std::optional<bool> adjustTextColor, const std::optional<QString>& backgroundColor,
                             const std::optional<QString>& labelColor);

} // namespace merovin
