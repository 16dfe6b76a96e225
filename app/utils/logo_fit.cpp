/*
 * Decides how a logo is shown on a background so that it stays readable. Colours are parsed from
 * hex, reduced to relative luminance and compared by contrast ratio. The share of ink that reads
 * on the background, together with the logo's status, picks the treatment. For a one-colour
 * treatment, oneColourFor then picks the ink.
 */
#include "app/utils/logo_fit.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace merovin {

namespace {

using Channels = std::array<int, 3>;

constexpr Channels kFallbackBackground{20, 26, 33};
constexpr Channels kWhite{255, 255, 255};
constexpr Channels kDarkInk{17, 17, 17};

std::optional<Channels> parseHex(const std::optional<QString>& text)
{
    // Exactly six hex digits: short forms such as "#FFF" and forms with alpha are rejected, and a
    // missing text fails the match as an empty one.
    static const QRegularExpression pattern(QStringLiteral("^#?([0-9a-fA-F]{6})$"));
    const QRegularExpressionMatch match = pattern.match(text.value_or(QString()).trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const uint value = match.captured(1).toUInt(nullptr, 16);
    return Channels{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                    static_cast<int>(value & 0xFF)};
}

QString toHex(const Channels& c)
{
    QString text = QStringLiteral("#");
    for (const int channel : c) {
        // Padding to two digits keeps the length fixed: channel 10 gives "0a", not "a".
        text += QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0'));
    }
    return text.toUpper();
}

double linear(double channel)
{
    // Undoes the sRGB gamma curve, for a channel already scaled to 0..1.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const Channels& c)
{
    return 0.2126 * linear(c[0] / 255.0) + 0.7152 * linear(c[1] / 255.0) + 0.0722 * linear(c[2] / 255.0);
}

double contrast(double a, double b)
{
    // The lighter value goes on top, so argument order is irrelevant and the ratio runs from 1 to
    // 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

QStringList logoOptionsFor(const LogoForms& forms)
{
    QStringList options{QStringLiteral("original")};
    if (forms.transparent) {
        options << QStringLiteral("transparent");
    }
    if (forms.transparent || forms.status == QLatin1String("authored")) {
        options << QStringLiteral("onecolor");
    }
    return options;
}

double inkReadsShare(const std::optional<LogoInk>& ink, const std::optional<QString>& background)
{
    const std::optional<Channels> ground = parseHex(background);
    if (!ground || !ink) {
        return 0;
    }
    const double groundLuminance = luminance(*ground);
    double reading = 0;
    double total = 0;
    for (std::size_t bin = 0; bin < ink->lumHist.size(); ++bin) {
        const double count = ink->lumHist[bin];
        // The middle of the bin, squared, because bins are even steps in the square root of
        // luminance. On white, bin 17 gives 0.299 and a ratio of 1.05 / 0.349 = 3.01, which
        // counts; bin 18 gives 2.73 and does not.
        const double binLuminance = std::pow((static_cast<double>(bin) + 0.5) / 32, 2);
        total += count;
        if (contrast(binLuminance, groundLuminance) >= 3) {
            reading += count;
        }
    }
    return total == 0 ? 0 : reading / total;
}

LogoTreatmentChoice recommendLogoTreatment(const LogoForms& forms, const std::optional<QString>& background)
{
    // The share is 0 without ink data or a readable background, so an authored logo then becomes
    // one-colour and a clean one misses the 0.85 limit.
    const double share = inkReadsShare(forms.ink, background);
    if (forms.status == QLatin1String("authored")) {
        return share < 0.5 ? LogoTreatmentChoice{oneColourFor(forms, background), QStringLiteral("onecolor")}
                           : LogoTreatmentChoice{std::nullopt, QStringLiteral("original")};
    }
    if (forms.status == QLatin1String("clean")) {
        if (share >= 0.85) {
            return {std::nullopt, QStringLiteral("transparent")};
        }
        // Only a monochrome logo is recoloured; a clean logo of several colours with a share of
        // 0.6 stays original.
        if (forms.ink && forms.ink->monochrome) {
            return {oneColourFor(forms, background), QStringLiteral("onecolor")};
        }
    }
    return {std::nullopt, QStringLiteral("original")};
}

QString oneColourFor(const LogoForms& forms, const std::optional<QString>& background)
{
    const double groundLuminance = luminance(parseHex(background).value_or(kFallbackBackground));
    if (const std::optional<Channels> plate = parseHex(forms.plate)) {
        const int spread =
            *std::max_element(plate->begin(), plate->end()) - *std::min_element(plate->begin(), plate->end());
        // A spread of 39 or less is treated as grey: a plate of 200, 205, 210 spreads only 10 and
        // is passed over for white or dark ink.
        if (spread > 39 && contrast(luminance(*plate), groundLuminance) >= 3) {
            return toHex(*plate);
        }
    }
    // White wins a tie.
    return contrast(luminance(kWhite), groundLuminance) >= contrast(luminance(kDarkInk), groundLuminance)
               ? toHex(kWhite)
               : toHex(kDarkInk);
}

} // namespace merovin
