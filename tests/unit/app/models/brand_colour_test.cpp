/*
 * Covers the path from a logo's pixels and a pass colour to the colours of an enrolment form. Hex
 * readers and upperHex convert between text and QColor, contrastRatio measures legibility, and
 * dominantBrandColor picks an accent from raw RGBA bytes. yourBrandEnrollPreset then combines an
 * optional accent with the pass colour, keeping the title ink and the button readable on that
 * background. The tables state the exact hex results, so a change in rounding or thresholds shows
 * up here.
 */
#include "app/models/color_contrast.h"
#include "app/models/enroll_palette.h"
#include "app/models/hex_color.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

QByteArray pixels(std::initializer_list<std::array<int, 4>> rgba)
{
    QByteArray bytes;
    for (const auto& px : rgba) {
        for (const int channel : px) {
            // The cast keeps the low eight bits, so 255 is stored as the byte 0xFF even where char
            // is signed.
            bytes.append(static_cast<char>(channel));
        }
    }
    return bytes;
}

std::optional<QString> hexOf(const std::optional<QColor>& color)
{
    // An absent colour stays absent, so "no accent found" can be compared in the same table as
    // real hex texts.
    return color ? std::optional(upperHex(*color)) : std::nullopt;
}

} // namespace

TEST(HexColourReaders, StrictAndLenientReadersDifferAsIntended)
{
    EXPECT_EQ(hexColor(QStringLiteral("#1E40AF")), QColor(0x1E, 0x40, 0xAF));
    EXPECT_EQ(hexColor(QStringLiteral("1e40af")), QColor(0x1E, 0x40, 0xAF));
    // With eight digits the alpha comes first: 80 is alpha 128, followed by white.
    EXPECT_EQ(hexColor(QStringLiteral("#80FFFFFF")), QColor(255, 255, 255, 128));
    EXPECT_THROW(hexColor(QStringLiteral("#GG0000")), HexColorFormatError);
    // The alpha of 10 is left out of the text, so upperHex does not round-trip a translucent
    // colour.
    EXPECT_EQ(upperHex(QColor(0x1e, 0x40, 0xaf, 10)), QStringLiteral("#1E40AF"));
    EXPECT_EQ(upperHex(QColor(0, 5, 255)), QStringLiteral("#0005FF"));

    struct Case {
        const char* text;
        std::optional<QRgb> argb;
    };
    // The lenient reader trims blanks and takes six or eight digits, with or without the hash. Six
    // digits get alpha FF, and unreadable text gives no value where the strict reader throws.
    const std::vector<Case> lenient = {
        {"  #1e40af  ", 0xFF1E40AF}, {"80FFFFFF", 0x80FFFFFF},  {"#FFF", std::nullopt},
        {"#1234567", std::nullopt},  {"#12345G", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : lenient) {
        const std::optional<QColor> read = hexToColor(QString::fromLatin1(c.text));
        EXPECT_EQ(read ? std::optional(read->rgba()) : std::nullopt, c.argb) << c.text;
    }
}

TEST(ContrastRatio, SpansOneToTwentyOne)
{
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the largest
    // possible.
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x14, 0x1A, 0x21), QColor(0x14, 0x1A, 0x21)), 1.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, QColor(0x76, 0x76, 0x76)),
                     contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white));
}

TEST(DominantBrandColor, PicksTheStrongestSaturatedHueBucket)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QString> accent;
    };
    // Near reds share a bucket: greens of 0 and 32 at equal chroma average to 16, hence #FF1000.
    // Nearly clear and low-chroma pixels do not count. The part pixel is red on purpose, because
    // counting it would tie with blue and the lower hue would win. Its length of 3 is passed
    // explicitly since the literal contains zero bytes.
    const std::vector<Case> cases = {
        {"pure red", pixels({{255, 0, 0, 255}, {255, 0, 0, 255}}), "#FF0000"},
        {"red and blue tie: the lower hue wins", pixels({{255, 0, 0, 255}, {0, 0, 255, 255}}), "#FF0000"},
        {"more blue than red", pixels({{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}), "#0000FF"},
        {"bucket mean weighted by chroma", pixels({{255, 0, 0, 255}, {255, 32, 0, 255}}), "#FF1000"},
        {"white, black, grey and clear only",
         pixels({{255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 255}, {255, 0, 0, 127}}), std::nullopt},
        {"pale and dull pixels skipped", pixels({{250, 240, 240, 255}, {140, 120, 120, 255}, {0, 200, 0, 255}}),
         "#00C800"},
        {"a trailing part pixel is ignored", pixels({{0, 0, 255, 255}}) + QByteArray("\xff\x00\x00", 3), "#0000FF"},
        {"no bytes", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hexOf(dominantBrandColor(c.bytes)), c.accent) << c.name;
    }
}

// Expected colours were recomputed apart from this code with Python's colorsys.
TEST(YourBrandEnrollPreset, FollowsThePassColourAndTheLogoAccent)
{
    struct Case {
        const char* name;
        std::optional<QColor> accent;
        QColor pass;
        const char* title;
        const char* button;
    };
    // The title ink must reach 7:1 on the pass colour and the button 3:1. An accent below 3:1 has
    // its lightness moved away from the pass, lighter on dark and darker on light, as #1E40AF
    // becomes #3C62DE. With no accent, or one that cannot reach 3:1, the button takes the title
    // ink.
    const std::vector<Case> cases = {
        {"dark pass, no accent", std::nullopt, QColor(0x14, 0x1A, 0x21), "#F3F5F6", "#F3F5F6"},
        {"white pass: grey ink of lightness 0.11", std::nullopt, Qt::white, "#1C1C1C", "#1C1C1C"},
        {"accent that reads as it is", QColor(0x3B, 0x82, 0xF6), QColor(0x14, 0x1A, 0x21), "#F3F5F6", "#3B82F6"},
        {"accent lightened on a dark pass", QColor(0x1E, 0x40, 0xAF), QColor(0x14, 0x1A, 0x21), "#F3F5F6", "#3C62DE"},
        {"accent darkened on a light pass", QColor(0xFA, 0xCC, 0x15), Qt::white, "#1C1C1C", "#AF8D04"},
        {"accent next to the pass colour", QColor(0x15, 0x1B, 0x22), QColor(0x14, 0x1A, 0x21), "#F3F5F6", "#556E8A"},
        {"title tint below 7:1 becomes white", std::nullopt, QColor(0x25, 0x63, 0xEB), "#FFFFFF", "#FFFFFF"},
        {"accent that never reaches 3:1 leaves the title ink", QColor(0xE1, 0x1D, 0x48), QColor(0x00, 0xB0, 0x00),
         "#FFFFFF", "#FFFFFF"},
    };
    for (const Case& c : cases) {
        const EnrollPreset preset = yourBrandEnrollPreset(c.accent, c.pass, QStringLiteral("Your brand"));
        EXPECT_EQ(preset.titleColor, QLatin1String(c.title)) << c.name;
        EXPECT_EQ(preset.textColor, preset.titleColor) << c.name;
        EXPECT_EQ(preset.buttonColor, QLatin1String(c.button)) << c.name;
        EXPECT_EQ(preset.backgroundColor, upperHex(c.pass)) << c.name;
    }
    const EnrollPreset preset = yourBrandEnrollPreset(std::nullopt, Qt::white, QStringLiteral("Your brand"));
    EXPECT_EQ(preset.id, QStringLiteral("yours"));
    EXPECT_EQ(preset.label, QStringLiteral("Your brand"));
    EXPECT_EQ(preset.fieldVariant, QStringLiteral("outlined"));
}
