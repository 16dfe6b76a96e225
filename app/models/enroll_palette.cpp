/*
 * Works out sign-up form colours by moving between RGB and hue, saturation and lightness. The
 * brand colour is found by letting the pixels of a logo vote for a hue. The preset built from the
 * pass colour checks the contrast of its inks against that colour and has a fallback for a tint or
 * accent that falls short. The two conversions must stay inverses of each other, or an accent
 * would change its hue while its lightness is moved.
 */
#include "app/models/enroll_palette.h"

#include "app/models/color_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace merovin {

namespace {

struct Hsl {
    double hue = 0; // degrees 0..360
    double saturation = 0;
    double lightness = 0;
};

// Takes channels in 0..1. The largest channel picks a third of the colour circle and the
// difference of the other two shifts the hue within it, so pure green gives 60 * (0 + 2) = 120.
Hsl hslOf(double r, double g, double b)
{
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    const double delta = high - low;
    Hsl hsl;
    hsl.lightness = (high + low) / 2;
    // Greys have no hue; leaving here with hue and saturation 0 also avoids dividing by a zero
    // delta.
    if (delta == 0) {
        return hsl;
    }
    hsl.saturation = hsl.lightness == 1.0 ? 0.0 : delta / (1 - std::abs(2 * hsl.lightness - 1));
    double hue;
    if (high == r) {
        // fmod keeps the sign of its dividend, so a red with more blue than green comes out
        // negative and is wrapped below: (1, 0, 0.5) gives -30, then 330.
        hue = 60 * std::fmod((g - b) / delta, 6);
    } else if (high == g) {
        hue = 60 * ((b - r) / delta + 2);
    } else {
        hue = 60 * ((r - g) / delta + 4);
    }
    hsl.hue = hue < 0 ? hue + 360 : hue;
    return hsl;
}

Hsl hslOf(const QColor& color)
{
    return hslOf(color.redF(), color.greenF(), color.blueF());
}

// Inverse of hslOf. The dominant channel gets the full chroma, its neighbour in the 60-degree
// sector a share of it, and match lifts all three to the wanted lightness: hue 30 with saturation
// 1 and lightness 0.5 has chroma 1 and second 0.5, giving (1, 0.5, 0).
QColor colorOf(const Hsl& hsl)
{
    const double chroma = (1 - std::abs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double sector = hsl.hue / 60;
    const double second = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
    const double match = hsl.lightness - chroma / 2;
    double r = 0, g = 0, b = 0;
    if (sector < 1) {
        r = chroma, g = second;
    } else if (sector < 2) {
        r = second, g = chroma;
    } else if (sector < 3) {
        g = chroma, b = second;
    } else if (sector < 4) {
        g = second, b = chroma;
    } else if (sector < 5) {
        r = second, b = chroma;
    } else {
        r = chroma, b = second;
    }
    // Rounding can leave a sum slightly outside 0..1, so each channel is clamped before it is
    // handed to Qt.
    return QColor::fromRgbF(static_cast<float>(std::clamp(r + match, 0.0, 1.0)),
                            static_cast<float>(std::clamp(g + match, 0.0, 1.0)),
                            static_cast<float>(std::clamp(b + match, 0.0, 1.0)));
}

} // namespace

QColor hexColor(const QString& text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0) {
        digits.remove(hash, 1);
    }
    // Six digits such as E6965A become FFE6965A and are opaque; eight such as 80112233 become
    // FF80112233, and the 32-bit mask below cuts the added FF off again.
    digits.prepend(QStringLiteral("FF"));
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || digits.size() > 16) {
        throw HexColorFormatError("not a hexadecimal colour: " + text.toStdString());
    }
    const auto bits = static_cast<QRgb>(value & 0xFFFFFFFFu);
    return QColor::fromRgba(bits);
}

std::optional<QColor> dominantBrandColor(const QByteArray& rgba)
{
    constexpr int kBuckets = 18;
    std::array<double, kBuckets> weight{}, red{}, green{}, blue{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(rgba.constData());
    // Steps over whole pixels, so a trailing group of fewer than four bytes is ignored and empty
    // input ends in no colour.
    for (qsizetype at = 0; at + 4 <= rgba.size(); at += 4) {
        if (bytes[at + 3] < 128) {
            continue;
        }
        const int r = bytes[at], g = bytes[at + 1], b = bytes[at + 2];
        const Hsl hsl = hslOf(r / 255.0, g / 255.0, b / 255.0);
        // Near-white, near-black and greyish pixels have no say. This also keeps each weight above
        // zero, so a bucket that received a pixel can be divided by its weight.
        if (hsl.lightness > 0.92 || hsl.lightness < 0.08 || hsl.saturation < 0.18) {
            continue;
        }
        const double w = hsl.saturation * (1 - std::abs(2 * hsl.lightness - 1));
        // Hue 45 falls in bucket 2; the modulo would fold a hue of exactly 360 into bucket 0
        // instead of indexing past the arrays.
        const int bucket = static_cast<int>(std::floor(hsl.hue / 20)) % kBuckets;
        weight[bucket] += w;
        red[bucket] += r * w;
        green[bucket] += g * w;
        blue[bucket] += b * w;
    }
    int best = -1;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        if (weight[bucket] > 0 && (best < 0 || weight[bucket] > weight[best])) {
            best = bucket;
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    const auto mean = [&](double sum) { return std::clamp(static_cast<int>(std::lround(sum / weight[best])), 0, 255); };
    return QColor(mean(red[best]), mean(green[best]), mean(blue[best]));
}

EnrollPreset yourBrandEnrollPreset(const std::optional<QColor>& logoAccent, const QColor& passColor,
                                   const QString& label)
{
    const Hsl pass = hslOf(passColor);
    const bool dark = colorBrightness(passColor) < 128;
    QColor title = colorOf({pass.hue, std::clamp(0.6 * pass.saturation, 0.0, 0.3), dark ? 0.96 : 0.11});
    // A tint under 7:1 gives way to plain white or black. This has to come before the button,
    // which starts out as a copy of the title.
    if (contrastRatio(title, passColor) < 7) {
        title = dark ? QColor(Qt::white) : QColor(Qt::black);
    }
    QColor button = title;
    if (logoAccent) {
        Hsl accent = hslOf(*logoAccent);
        const double step = dark ? 0.03 : -0.03;
        // At most 25 steps of 0.03 move the lightness by 0.75 in all, up on a dark pass and down
        // on a light one; an accent that already reaches 3:1 is not moved.
        for (int i = 0; i < 25 && contrastRatio(colorOf(accent), passColor) < 3; ++i) {
            accent.lightness = std::clamp(accent.lightness + step, 0.0, 1.0);
        }
        const QColor moved = colorOf(accent);
        // The loop can also end by running out of steps, so the ratio is tested again; below 3:1
        // the button stays the title ink.
        if (contrastRatio(moved, passColor) >= 3) {
            button = moved;
        }
    }
    EnrollPreset preset;
    preset.id = QStringLiteral("yours");
    preset.label = label;
    preset.backgroundColor = upperHex(passColor);
    preset.titleColor = upperHex(title);
    preset.textColor = preset.titleColor;
    preset.buttonColor = upperHex(button);
    preset.fieldVariant = QStringLiteral("outlined");
    return preset;
}

} // namespace merovin
