/*
 * Pins the colours chosen for loyalty stamps on a pass: where the accent comes from, the glyph,
 * ring and empty-slot colours that go with it, and the conversions between RGB, Oklch and hex text
 * beneath them. The table test asks stampAccentFor for the source and resolveStampStyle for the
 * finished style from the same three inputs. Later tests check derived accents by their lightness
 * and hue instead of exact channels. All of it is plain computation without shared state.
 */
#include "app/utils/stamp_palette.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

const RgbColor kWhite{255, 255, 255};
const RgbColor kBlack{0, 0, 0};
const RgbColor kNearBlack{17, 17, 17};

} // namespace

namespace merovin {
// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// RgbColor. Failures then show the channels instead of raw bytes.
void PrintTo(const RgbColor& c, std::ostream* out)
{
    *out << "(" << c.red << "," << c.green << "," << c.blue << ")";
}
} // namespace merovin

// Expected accents and fills were recomputed apart from this code (inverse matrices taken by inverting the
// forward ones) and agree with it.
TEST(StampPalette, KeepsStampsVisibleOnEveryKindOfPassColour)
{
    struct Case {
        const char* name;
        // Three states: the label colour is used only for an explicit false, while true and unset
        // both ignore it.
        std::optional<bool> adjust;
        std::optional<QString> background;
        std::optional<QString> label;
        StampAccentSource source;
        RgbColor accent;
        RgbColor glyph;
        std::optional<RgbColor> ring;
        RgbColor emptyFill;
        double opacity;
    };
    // A background with enough colour is its own accent: #D6322D gives (214, 50, 45). Blue
    // #3B82F6, which is (59, 130, 246), is first lifted to (104, 162, 255). White, grey or missing
    // backgrounds lead to a white accent, and on #808080 the glyph takes the background's own
    // grey. In these cases a ring goes with a white glyph; dark or grey glyphs have none.
    const std::vector<Case> cases = {
        {"nothing given", std::nullopt, std::nullopt, std::nullopt, StampAccentSource::neutral, kWhite, kNearBlack,
         std::nullopt, kBlack, 0.42},
        {"grey background", std::nullopt, QString("#808080"), std::nullopt, StampAccentSource::neutral, kWhite,
         RgbColor{128, 128, 128}, std::nullopt, kBlack, 0.42},
        {"red background", std::nullopt, QString("#D6322D"), std::nullopt, StampAccentSource::backgroundColor,
         RgbColor{214, 50, 45}, kWhite, kWhite, kBlack, 0.62},
        {"yellow background", std::nullopt, QString("#FACC15"), std::nullopt, StampAccentSource::backgroundColor,
         RgbColor{250, 204, 21}, kNearBlack, std::nullopt, kBlack, 0.42},
        {"blue background lifted", std::nullopt, QString("#3B82F6"), std::nullopt, StampAccentSource::backgroundColor,
         RgbColor{104, 162, 255}, kNearBlack, std::nullopt, kBlack, 0.42},
        {"label colour kept", false, QString("#FFFFFF"), QString("#1E40AF"), StampAccentSource::labelColor,
         RgbColor{30, 64, 175}, kWhite, kWhite, kWhite, 0.40},
        {"label colour ignored while adjusting", true, QString("#FFFFFF"), QString("#1E40AF"),
         StampAccentSource::neutral, kWhite, kNearBlack, std::nullopt, kBlack, 0.42},
        {"label colour ignored without a flag", std::nullopt, QString("#FFFFFF"), QString("#1E40AF"),
         StampAccentSource::neutral, kWhite, kNearBlack, std::nullopt, kBlack, 0.42},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stampAccentFor(c.adjust, c.background, c.label).source, c.source) << c.name;
        const StampStyle style = resolveStampStyle(c.adjust, c.background, c.label);
        EXPECT_EQ(style.accent, c.accent) << c.name;
        EXPECT_EQ(style.glyph, c.glyph) << c.name;
        // Presence is compared first, so a missing or surplus ring fails here and the block below
        // can dereference both sides.
        EXPECT_EQ(style.ring.has_value(), c.ring.has_value()) << c.name;
        if (style.ring && c.ring) {
            EXPECT_EQ(style.ring->color, *c.ring) << c.name;
            EXPECT_DOUBLE_EQ(style.ring->opacity, 0.95);
        }
        EXPECT_EQ(style.emptyFill, c.emptyFill) << c.name;
        // The ink of an empty slot is the opposite of its fill, so the table needs no column for
        // it.
        EXPECT_EQ(style.emptyInk, c.emptyFill == kBlack ? kWhite : kBlack) << c.name;
        EXPECT_NEAR(style.emptyFillOpacity, c.opacity, 1e-9) << c.name;
    }
}

TEST(StampPalette, DerivesAnAccentFromAWeaklyColouredBackground)
{
    // Dark purple: chroma above 0.02 but lightness below 0.3; the nearly grey #141a21 stays neutral.
    const auto choice = stampAccentFor(std::nullopt, QString("#2A1A40"), std::nullopt);
    EXPECT_EQ(choice.source, StampAccentSource::derived);
    EXPECT_EQ(stampAccentFor(std::nullopt, QString("#141a21"), std::nullopt).source, StampAccentSource::neutral);
    const StampStyle style = resolveStampStyle(std::nullopt, QString("#2A1A40"), std::nullopt);
    const Oklch accent = rgbToOklch(style.accent);
    // The background's lightness is under 0.3, so the accent has been raised well above it and is
    // not a copy.
    EXPECT_GT(accent.lightness, 0.6);
    // Compared with a tolerance: rounding to whole channels and lifting the colour both move the
    // hue a little.
    EXPECT_NEAR(accent.hue, rgbToOklch({42, 26, 64}).hue, 0.2);
}

TEST(StampPalette, PullsOutOfGamutColoursInByChromaAndReadsHexLeniently)
{
    const Oklch blue = rgbToOklch({0, 0, 255});
    // Pure blue's chroma at lightness 0.9 lies outside what RGB can show. The mapping has to give
    // up chroma and hold the lightness; cutting off the channels would shift both.
    const RgbColor brighter = oklchToRgb({0.9, blue.chroma, blue.hue});
    const Oklch mapped = rgbToOklch(brighter);
    EXPECT_NEAR(mapped.lightness, 0.9, 0.01);
    EXPECT_LT(mapped.chroma, blue.chroma);
    // A colour inside the range must survive the round trip exactly.
    EXPECT_EQ(oklchToRgb(rgbToOklch({214, 50, 45})), (RgbColor{214, 50, 45}));
    EXPECT_EQ(badgeShade(kBlack), kBlack);

    struct Hex {
        const char* text;
        std::optional<RgbColor> expected;
    };
    // The hash is optional, spaces are trimmed and three digits are expanded, unlike in the logo
    // rules, where "#FFF" does not parse. Eight digits are refused, not cut to six.
    for (const Hex& h : {Hex{"#fff", kWhite}, Hex{" FFFFFF ", kWhite}, Hex{"#1e40af", RgbColor{30, 64, 175}},
                         Hex{"#FFFFFFFF", std::nullopt}, Hex{"#12345", std::nullopt}, Hex{"", std::nullopt}}) {
        EXPECT_EQ(parseHexColor(QString(h.text)), h.expected) << h.text;
    }
    EXPECT_EQ(parseHexColor(std::nullopt), std::nullopt);
}
