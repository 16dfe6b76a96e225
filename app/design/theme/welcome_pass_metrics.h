/*
 * Holds the measurements and fonts of the sample cards as default member values, read through one
 * shared compile-time instance.
 */
#pragma once

#include "app/design/theme/merovin_fonts.h"

namespace merovin {

// Sizes (pixels) and fonts of the welcome animation's sample cards.
struct WelcomePassMetrics {
    double boxWidth = 470;
    double boxHeight = 300;
    double logoGap = 48; // between the product logo and the box
    double cardWidth = 256;
    double cardHeight = 168;
    double padding = 16;
    double radius = 20;
    double shadowOpacity = 0.4;
    double shadowOffset = 12;
    double shadowBlur = 26;
    double logoHeight = 18;
    // The fourth value is the letter spacing; the third has to be written out, even as false, to
    // reach it.
    MerovinFontSpec label{9, 700, false, 1.4};
    MerovinFontSpec title{20, 700};
    double holderGap = 2;
    MerovinFontSpec holder{12, 500};
    double bottomGap = 12;
    MerovinFontSpec caption{7, 600, false, 1.0};
    MerovinFontSpec expiry{13, 700, true};
    double codeRadius = 6;
    double barPadding = 6;
    double barHeight = 30;
    double barMargin = 0.7;
    double qrPadding = 5;
    double qrSide = 40;
    double stampBlock = 96;
    double stampGap = 5;
    double stamp = 19;
    double stampBorder = 1.4;
    double star = 12;
    double lastStar = 15;
    // Milliseconds, which gives about 62 ticks a second.
    qint64 tickMs = 16;
};

// Being constexpr, it needs members that can be built at compile time; a QString member, for
// instance, would not compile.
inline constexpr WelcomePassMetrics kWelcomePassMetrics{};

} // namespace merovin
