/*
 * Pins the rules that pick a logo treatment: which treatments are offered, how much of the ink
 * reads on a background, which treatment is recommended and which single colour is used. The
 * helpers build a LogoForms value from a status, an optional ink histogram and an optional plate
 * colour, so each case names just what matters to it. The tests share no state and need no order.
 */
#include "app/utils/logo_fit.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

// A histogram with all its ink in one of the 32 bins.
LogoInk inkIn(int bin, bool monochrome = false)
{
    // Bin 0 holds the darkest ink and bin 31 the lightest: the tests below expect ink in bin 31 to
    // read fully on black and not at all on white.
    LogoInk ink;
    ink.lumHist.assign(32, 0);
    ink.lumHist[static_cast<std::size_t>(bin)] = 100;
    ink.monochrome = monochrome;
    return ink;
}

LogoForms forms(const QString& status, std::optional<LogoInk> ink = std::nullopt, bool transparent = false,
                std::optional<QString> plate = std::nullopt)
{
    // The original file is present in every result, while the transparent one exists only on
    // request, because its presence changes the options offered.
    LogoForms f;
    f.status = status;
    f.ink = std::move(ink);
    f.plate = std::move(plate);
    f.original = {QStringLiteral("orig"), std::nullopt};
    if (transparent) {
        f.transparent = LogoFile{QStringLiteral("clear"), std::nullopt};
    }
    return f;
}

} // namespace

TEST(LogoFit, OffersTreatmentsByTheFormsTheServerMade)
{
    const QString o = QStringLiteral("original"), t = QStringLiteral("transparent"), c = QStringLiteral("onecolor");
    // An authored logo gets the one-colour option without a transparent file. A clean one gets it
    // together with the transparent option, and only once that file exists.
    EXPECT_EQ(logoOptionsFor(forms(QStringLiteral("authored"))), (QStringList{o, c}));
    EXPECT_EQ(logoOptionsFor(forms(QStringLiteral("clean"))), (QStringList{o}));
    EXPECT_EQ(logoOptionsFor(forms(QStringLiteral("clean"), std::nullopt, true)), (QStringList{o, t, c}));
    EXPECT_EQ(logoOptionsFor(forms(QStringLiteral("unknown"), std::nullopt, true)), (QStringList{o, t, c}));
}

TEST(LogoFit, MeasuresTheInkThatReadsOnTheBackground)
{
    LogoInk half;
    half.lumHist.assign(32, 0);
    // Of 40 counts 30 are dark, so on white 30 / 40 = 0.75 of the ink reads.
    half.lumHist[0] = 30;
    half.lumHist[31] = 10;
    EXPECT_DOUBLE_EQ(inkReadsShare(inkIn(31), QStringLiteral("#000000")), 1.0);
    EXPECT_DOUBLE_EQ(inkReadsShare(inkIn(31), QStringLiteral("FFFFFF")), 0.0);
    EXPECT_DOUBLE_EQ(inkReadsShare(half, QStringLiteral(" #ffffff ")), 0.75);
    // The three-digit form is not read as white: that would give 0.75 as in the line before.
    // Surrounding spaces and a missing hash are accepted.
    EXPECT_DOUBLE_EQ(inkReadsShare(half, QStringLiteral("#FFF")), 0.0);
    EXPECT_DOUBLE_EQ(inkReadsShare(std::nullopt, QStringLiteral("#000000")), 0.0);
    // All bins are zero, so the total is zero as well. The share must come out as 0, not as the
    // result of a division by zero.
    EXPECT_DOUBLE_EQ(inkReadsShare(LogoInk{std::vector<int>(32, 0), false}, QStringLiteral("#000000")), 0.0);
}

TEST(LogoFit, RecommendsATreatmentForThePassBackground)
{
    struct Case {
        const char* name;
        LogoForms forms;
        std::optional<QString> background;
        LogoTreatmentChoice choice;
    };
    const QString black = QStringLiteral("#000000"), white = QStringLiteral("#FFFFFF");
    // Ink that reads keeps its own colours, as the original for authored logos and as the
    // transparent form for clean ones. Ink that does not read becomes one colour if the logo is
    // authored or monochrome: light ink on white turns #111111. A clean logo of many colours would
    // lose its look that way, so it stays original, and so does a logo of another status even with
    // monochrome ink.
    const std::vector<Case> cases = {
        {"authored ink that reads", forms("authored", inkIn(31)), black, {std::nullopt, "original"}},
        {"authored ink that does not read", forms("authored", inkIn(31)), white, {"#111111", "onecolor"}},
        {"authored without analysis", forms("authored"), black, {"#FFFFFF", "onecolor"}},
        {"clean ink that reads", forms("clean", inkIn(0)), white, {std::nullopt, "transparent"}},
        {"clean one-colour ink that does not read", forms("clean", inkIn(0, true)), black, {"#FFFFFF", "onecolor"}},
        {"clean many-colour ink that does not read", forms("clean", inkIn(0)), black, {std::nullopt, "original"}},
        {"other status", forms("unknown", inkIn(0, true)), black, {std::nullopt, "original"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recommendLogoTreatment(c.forms, c.background), c.choice) << c.name;
    }
}

TEST(LogoFit, OneColourInkIsTheColouredPlateOrWhiteOrNearBlack)
{
    struct Case {
        const char* name;
        std::optional<QString> plate;
        std::optional<QString> background;
        const char* ink;
    };
    // A plate is used when it is coloured and reads on the background. Grey #808080 is passed over
    // even on black, and #1E3A8A is too dark for #141A21, so both give white. With no background,
    // or one that does not parse, the dark #141A21 is assumed, which again leads to white. Only
    // the light background here yields #111111.
    const std::vector<Case> cases = {
        {"coloured plate that reads", "#E11D48", "#141A21", "#E11D48"},
        {"plate without hash, lower case", "e11d48", "#141A21", "#E11D48"},
        {"grey plate never used", "#808080", "#000000", "#FFFFFF"},
        {"coloured plate too dark", "#1E3A8A", "#141A21", "#FFFFFF"},
        {"no background: measured on #141A21", std::nullopt, std::nullopt, "#FFFFFF"},
        {"three-digit background does not parse", std::nullopt, "#FFF", "#FFFFFF"},
        {"light background", std::nullopt, "#FFFFFF", "#111111"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(oneColourFor(forms(QStringLiteral("authored"), std::nullopt, false, c.plate), c.background),
                  QLatin1String(c.ink))
            << c.name;
    }
}
