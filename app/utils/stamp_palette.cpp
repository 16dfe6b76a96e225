/*
 * Turns the optional hex colours of a pass into a full set of stamp colours. resolveStampStyle
 * leads: stampAccentFor parses the texts and picks an accent with its source, liftForVisibility
 * shifts that accent in lightness until it stands out from the surface, and the glyph, ring and
 * empty-slot colours follow from the outcome. Lightness and chroma are changed in OKLCH while
 * contrast is measured on relative luminance, with RgbColor as the form between the two. Results
 * depend on the arguments and the constants here alone.
 */
#include "app/utils/stamp_palette.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

// A relative luminance, comparable with what relativeLuminance returns. kSurface repeats the
// number for code that needs a single value, so the two have to change together.
const std::vector<double> kSurfaces = {0.12};
constexpr double kSurface = 0.12;
// The contrast ratio that counts as visible. Against luminance 0.12 a colour needs a luminance of
// at least about 0.358, or at most about 0.021.
constexpr double kVisible = 2.4;
const RgbColor kWhite{255, 255, 255};
const RgbColor kBlack{0, 0, 0};
const RgbColor kNearBlack{17, 17, 17};

double luminanceChannel(int channel)
{
    const double x = channel / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double toLinear(int channel)
{
    const double x = channel / 255.0;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double fromLinear(double x)
{
    return 255.0 * (x > 0.0031308 ? 1.055 * std::pow(x, 1 / 2.4) - 0.055 : 12.92 * x);
}

// std::pow gives NaN for a negative base with a fractional exponent, so the root is taken of the
// magnitude and the sign put back.
double signedCbrt(double x)
{
    return x < 0 ? -std::pow(-x, 1.0 / 3) : std::pow(x, 1.0 / 3);
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The lowest contrast over the surfaces decides. An empty list gives infinity, so any colour then
// passes as visible.
double worst(const RgbColor& color, const std::vector<double>& surfaces)
{
    const double y = relativeLuminance(color);
    double lowest = INFINITY;
    for (double surface : surfaces) {
        lowest = std::min(lowest, contrast(y, surface));
    }
    return lowest;
}

struct RawRgb {
    double red, green, blue;
};

// Channels are on the 0..255 scale but neither rounded nor clamped: inGamut needs the overshoot to
// tell that a colour cannot be shown.
RawRgb oklchRaw(double lightness, double chroma, double hue)
{
    const double a = chroma * std::cos(hue);
    const double b = chroma * std::sin(hue);
    const double l = std::pow(lightness + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(lightness - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(lightness - 0.0894841775 * a - 1.2914855480 * b, 3);
    return {fromLinear(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
            fromLinear(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
            fromLinear(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)};
}

bool inGamut(const RawRgb& rgb)
{
    // Half a step of slack at both ends, as channelOf still brings such values to 0 or 255.
    const auto within = [](double c) { return c >= -0.5 && c <= 255.5; };
    return within(rgb.red) && within(rgb.green) && within(rgb.blue);
}

int channelOf(double value)
{
    return std::clamp(static_cast<int>(std::round(value)), 0, 255);
}

// Keeps the hue, but sets a fixed lightness opposite to the surface and raises the chroma to at
// least 0.09, so that a dark or nearly grey background still yields a recognisable tint.
RgbColor deriveAccent(const RgbColor& color, double surface)
{
    const Oklch lch = rgbToOklch(color);
    return oklchToRgb({surface < 0.3 ? 0.8 : 0.42, std::max(lch.chroma, 0.09), lch.hue});
}

// Moves the lightness in steps of 0.01 and returns the first visible candidate. Otherwise it
// returns the last one reached, which may still be too faint, so the caller has to measure the
// result again.
RgbColor walk(const RgbColor& color, const Oklch& start, int direction, const std::vector<double>& surfaces,
              double maxShift)
{
    RgbColor best = color;
    // The tiny slack keeps the final step when rounding puts the product just above the limit; a
    // maxShift of 0.1 gives ten steps.
    for (int step = 1; step * 0.01 <= maxShift + 1e-9; ++step) {
        const double lightness = std::clamp(start.lightness + direction * step * 0.01, 0.15, 0.97);
        const RgbColor candidate = oklchToRgb({lightness, start.chroma, start.hue});
        // Near the ends of the lightness range oklchToRgb has to cut chroma. Once under three
        // quarters is left the colour looks washed out, so the previous candidate is kept.
        // Near-greys have too little chroma for this test.
        if (start.chroma >= 0.02 && rgbToOklch(candidate).chroma < 0.75 * start.chroma) {
            return best;
        }
        if (worst(candidate, surfaces) >= kVisible) {
            return candidate;
        }
        best = candidate;
    }
    return best;
}

} // namespace

std::optional<RgbColor> parseHexColor(const std::optional<QString>& text)
{
    static const QRegularExpression hex(QStringLiteral("^#?([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"));
    const auto match = hex.match(text.value_or(QString()).trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString digits = match.captured(1);
    if (digits.size() == 3) {
        QString wide;
        // Short form doubles its digits: "f80" becomes "ff8800".
        for (QChar digit : digits) {
            wide += digit;
            wide += digit;
        }
        digits = wide;
    }
    return RgbColor{digits.mid(0, 2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
                    digits.mid(4, 2).toInt(nullptr, 16)};
}

double relativeLuminance(const RgbColor& color)
{
    return 0.2126 * luminanceChannel(color.red) + 0.7152 * luminanceChannel(color.green) +
           0.0722 * luminanceChannel(color.blue);
}

Oklch rgbToOklch(const RgbColor& color)
{
    const double r = toLinear(color.red);
    const double g = toLinear(color.green);
    const double b = toLinear(color.blue);
    const double l = signedCbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = signedCbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = signedCbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    const double lightness = 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
    const double a = 1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s;
    const double bb = 0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s;
    return {lightness, std::sqrt(a * a + bb * bb), std::atan2(bb, a)};
}

RgbColor oklchToRgb(const Oklch& color)
{
    double chroma = color.chroma;
    if (!inGamut(oklchRaw(color.lightness, chroma, color.hue))) {
        double low = 0;
        double high = color.chroma;
        // Bisects for the largest chroma that fits. Here low moves only to values found in gamut,
        // so it is the end to use; 24 halvings leave less than a ten-millionth of the first
        // interval.
        for (int step = 0; step < 24; ++step) {
            const double mid = (low + high) / 2;
            (inGamut(oklchRaw(color.lightness, mid, color.hue)) ? low : high) = mid;
        }
        chroma = low;
    }
    const RawRgb raw = oklchRaw(color.lightness, chroma, color.hue);
    return {channelOf(raw.red), channelOf(raw.green), channelOf(raw.blue)};
}

RgbColor glyphColorFor(const RgbColor& color)
{
    const double y = relativeLuminance(color);
    // Compares the contrast of white with that of pure black. White wins up to a luminance of
    // about 0.179.
    return 1.05 / (y + 0.05) >= (y + 0.05) / 0.05 ? kWhite : kNearBlack;
}

RgbColor badgeShade(const RgbColor& color)
{
    const Oklch lch = rgbToOklch(color);
    return oklchToRgb({std::max(lch.lightness - 0.1, 0.0), lch.chroma, lch.hue});
}

RgbColor liftForVisibility(const RgbColor& color, const std::vector<double>& surfaces, double maxShift)
{
    if (worst(color, surfaces) >= kVisible) {
        return color;
    }
    const Oklch start = rgbToOklch(color);
    const RgbColor up = walk(color, start, 1, surfaces, maxShift);
    const RgbColor down = walk(color, start, -1, surfaces, maxShift);
    // A tie goes to the lighter colour. The winner is measured once more because both walks may
    // have ended short of kVisible.
    const RgbColor better = worst(down, surfaces) > worst(up, surfaces) ? down : up;
    return worst(better, surfaces) >= kVisible ? better : color;
}

StampAccentChoice stampAccentFor(std::optional<bool> adjustTextColor, const std::optional<QString>& backgroundColor,
                                 const std::optional<QString>& labelColor)
{
    const auto background = parseHexColor(backgroundColor);
    const auto label = parseHexColor(labelColor);
    // An unset adjustTextColor does not equal false, so the label colour is considered only on an
    // explicit false. It must also be colourful enough and, given a background, differ from it.
    if (adjustTextColor == false && label && rgbToOklch(*label).chroma >= 0.05 &&
        (!background || contrast(relativeLuminance(*label), relativeLuminance(*background)) >= 1.5)) {
        return {label, background, StampAccentSource::labelColor};
    }
    if (background) {
        const Oklch lch = rgbToOklch(*background);
        if (lch.chroma >= 0.05 && lch.lightness >= 0.3) {
            return {background, background, StampAccentSource::backgroundColor};
        }
        // Tinted, but too dark or too weak to serve as it is: the caller derives an accent from
        // it. Anything greyer falls through to neutral.
        if (lch.chroma >= 0.02) {
            return {background, background, StampAccentSource::derived};
        }
    }
    return {std::nullopt, background, StampAccentSource::neutral};
}

StampStyle resolveStampStyle(std::optional<bool> adjustTextColor, const std::optional<QString>& backgroundColor,
                             const std::optional<QString>& labelColor)
{
    const StampAccentChoice choice = stampAccentFor(adjustTextColor, backgroundColor, labelColor);
    RgbColor accent = kSurface >= 0.3 ? kNearBlack : kWhite;
    if (choice.accent && choice.source == StampAccentSource::derived) {
        accent = liftForVisibility(deriveAccent(*choice.accent, kSurface), kSurfaces, 0.3);
    } else if (choice.accent) {
        accent = liftForVisibility(*choice.accent, kSurfaces);
    }
    const double accentLuminance = relativeLuminance(accent);
    StampStyle style;
    style.accent = accent;
    // The pass's own background is preferred as the glyph colour if it reads on the accent. An
    // accent equal to the background has contrast 1 and so gets white or near-black.
    style.glyph = choice.background && contrast(relativeLuminance(*choice.background), accentLuminance) >= 3
                      ? *choice.background
                      : glyphColorFor(accent);
    if (worst(accent, kSurfaces) < kVisible) {
        for (const RgbColor& candidate : {style.glyph, kWhite, kNearBlack}) {
            if (worst(candidate, kSurfaces) >= kVisible) {
                style.ring = StampRing{0.95, candidate};
                break;
            }
        }
    }
    const bool darkFill = accentLuminance > kSurface;
    style.emptyFill = darkFill ? kBlack : kWhite;
    style.emptyInk = darkFill ? kWhite : kBlack;
    const double fillLuminance = darkFill ? 0.0 : 1.0;
    double opacity = darkFill ? 0.42 : 0.40;
    // Strengthens the fill until the accent stands out from the blended slot, giving up at about
    // 0.70. With an accent luminance of 0.2 the contrast is 2.09 at 0.42, 2.18 at 0.46 and 2.27 at
    // 0.50, where it stops.
    while (contrast(accentLuminance, (1 - opacity) * kSurface + fillLuminance * opacity) < 2.2 && opacity < 0.70) {
        opacity += 0.04;
    }
    style.emptyFillOpacity = opacity;
    return style;
}

} // namespace merovin
