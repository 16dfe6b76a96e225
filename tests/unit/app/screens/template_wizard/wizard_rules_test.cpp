/*
 * Checks the pure rules that the wizard's pages and widgets draw from: the intro's animation
 * values and sample code pattern, the free reward thresholds, the progress bar and chooser grid,
 * and the review summary. Each rule is a function of its arguments, so no page is shown and no
 * timer runs. Expected numbers are written out or worked out again in the test.
 */
#include "app/l10n/app_localizations.h"

#include "app/screens/mobile/template_wizard/pages/intro_rules.h"
#include "app/screens/mobile/template_wizard/pages/review_summary.h"
#include "app/screens/mobile/template_wizard/widgets/image_chooser_sheet.h"
#include "app/screens/mobile/template_wizard/widgets/reward_tiers_editor.h"
#include "app/screens/mobile/template_wizard/widgets/wizard_chrome.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace merovin;

TEST(IntroHero, StartsSmallAndBelowAndRestsAtFullSizeWithoutAnimation)
{
    // The float phase counts in whole turns: 0.25 is a quarter, where the sine is 1 and the card
    // is moved by the full 7. The rotation runs 0.6 radians ahead, so it is not zero at phase 0.
    const struct {
        qreal enter;
        qreal floatPhase;
        IntroHeroFrame frame;
    } cases[] = {
        {0, 0, {0, 0, 14, 0.68, 0}},
        {1, 0, {0.5, 1, 0, 1, std::sin(0.6) * 0.03}},
        {1, 0.25, {0.5, 1, 7, 1, std::sin(M_PI / 2 + 0.6) * 0.03}},
    };
    for (const auto& c : cases) {
        const IntroHeroFrame frame = introHeroFrame(c.enter, c.floatPhase);
        // Compared with a tolerance because the values come from sine and easing arithmetic and
        // need not match to the last bit.
        EXPECT_NEAR(frame.glowOpacity, c.frame.glowOpacity, 1e-9) << c.enter << " " << c.floatPhase;
        EXPECT_NEAR(frame.cardOpacity, c.frame.cardOpacity, 1e-9);
        EXPECT_NEAR(frame.dy, c.frame.dy, 1e-9);
        EXPECT_NEAR(frame.scale, c.frame.scale, 1e-9);
        EXPECT_NEAR(frame.rotation, c.frame.rotation, 1e-9);
    }
    EXPECT_DOUBLE_EQ(introStage(0.26, 0.26, 0.46), 0);
    // Past the end of its span a stage stays at 1 instead of growing further.
    EXPECT_DOUBLE_EQ(introStage(0.5, 0.26, 0.46), 1);
    EXPECT_DOUBLE_EQ(introMarkProgress(0, 0.42), 0);
    EXPECT_DOUBLE_EQ(introMarkProgress(4, 1), 1);
    EXPECT_GT(introMarkProgress(0, 0.55), 1) << "eased back past its size while it grows";
    EXPECT_FALSE(introGlossShown(0.9));
    EXPECT_LT(introGlossLeft(0) + 56, 0) << "at rest the gloss lies left of the card";
}

TEST(IntroSampleCode, HasNoModuleInTheFinderZonesAndTheSamePatternEverywhereElse)
{
    int ink = 0;
    for (int i = 0; i < 21; ++i) {
        for (int j = 0; j < 21; ++j) {
            if (introCodeInFinderZone(i, j)) {
                EXPECT_FALSE(introCodeModule(i, j)) << i << "," << j;
                continue;
            }
            // The divisions are whole-number ones and shape the pattern. For (14, 14) the sum is
            // 182 + 98 + 3 * 4 * 7 = 364, which leaves 0 and gives a module; for (8, 0) it is 104,
            // which leaves 6 and gives none.
            EXPECT_EQ(introCodeModule(i, j), (13 * i + 7 * j + 3 * (i / 3) * (j / 2)) % 7 < 3);
            ink += introCodeModule(i, j) ? 1 : 0;
        }
    }
    EXPECT_TRUE(introCodeInFinderZone(7, 7));
    EXPECT_TRUE(introCodeInFinderZone(0, 14));
    // Three corners are kept free, as in a QR code; the fourth carries ordinary modules.
    EXPECT_FALSE(introCodeInFinderZone(14, 14));
    EXPECT_FALSE(introCodeInFinderZone(8, 0));
    EXPECT_GT(ink, 0);
}

TEST(RewardTierRows, AThresholdIsEnabledWhenFreeOrTheRowsOwn)
{
    // The row being edited has threshold 2, so 2 stays selectable although it is taken. 3 is free,
    // while 1, 4 and 5 belong to other rows.
    const std::vector<RewardTier> rows{{1, {}, {}}, {2, {}, {}}, {4, {}, {}}, {5, {}, {}}};
    const std::vector<TierThresholdOption> expected{{1, false}, {2, true}, {3, true}, {4, false}};
    EXPECT_EQ(tierThresholdOptions(rows, 5, 2), expected);
}

TEST(WizardFrame, TheBarIsTheStepOverTheCountAndTheChooserKeepsItsShapes)
{
    EXPECT_DOUBLE_EQ(WizardChrome::barShare(1, 7), 1.0 / 7);
    EXPECT_DOUBLE_EQ(WizardChrome::barShare(7, 7), 1);
    // A step beyond the count is held at a full bar, where 9 / 7 would run past the end.
    EXPECT_DOUBLE_EQ(WizardChrome::barShare(9, 7), 1);
    EXPECT_EQ(chooserGridShape(QStringLiteral("banner")), (ChooserGridShape{1, 3, 1}));
    EXPECT_EQ(chooserGridShape(QStringLiteral("artwork")), (ChooserGridShape{2, 421, 586}));
    EXPECT_EQ(chooserGridShape(QStringLiteral("stamp")), (ChooserGridShape{3, 1, 1}));
}

TEST(ReviewSummary, NamesTheChoicesOfTheDraft)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    TemplateDraft points;
    points.subtype = LoyaltySubtype::points;
    points.barcodeType = QStringLiteral("azteccode");
    // An id that matches no preset gives the plain "Brand" label, unlike the default draft below,
    // which reads "Your brand".
    points.enrollPresetId = QStringLiteral("neon");
    std::vector<ReviewSummaryRow> rows = reviewSummaryRows(*texts, points);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].value, QStringLiteral("Loyalty · Points"));
    EXPECT_EQ(rows[1].value, QStringLiteral("Aztec"));
    EXPECT_EQ(rows[2].value, QStringLiteral("Member Name, Points, Member ID"));
    EXPECT_EQ(rows[3].value, QStringLiteral("No links added"));
    EXPECT_EQ(rows[4].value, QStringLiteral("Brand"));
    EXPECT_EQ(rows[5].value, QStringLiteral("Not added"));

    TemplateDraft pinned;
    pinned.lat = 45.8;
    pinned.lng = 15.9;
    pinned.addLocationTrigger = true;
    rows = reviewSummaryRows(*texts, pinned);
    // The default subtype lists both points and stamps; the points subtype above leaves the stamps
    // out.
    EXPECT_EQ(rows[2].value, QStringLiteral("Member Name, Points, Stamps, Member ID"));
    EXPECT_EQ(rows[4].value, QStringLiteral("Your brand"));
    EXPECT_EQ(rows[5].value, QStringLiteral("Location captured · notifications on"));
    EXPECT_TRUE(reviewNeedsName(pinned));
    // An AI design lifts the need for a name, even as an empty object.
    pinned.aiDesign = Json::object();
    EXPECT_FALSE(reviewNeedsName(pinned));
}
