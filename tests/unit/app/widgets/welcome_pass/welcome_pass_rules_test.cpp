/*
 * These tests check the motion of the welcome picture as pure functions of time. Elapsed
 * milliseconds become a set of clocks, and the clocks become card poses and stamp states, so no
 * widget or timer is needed. The still picture is the reference: once the motion rests, the poses
 * must match it, or the picture would jump when animation stops. The easing curves are checked on
 * their own at the end.
 */
#include "app/widgets/welcome_pass/easing_curves.h"
#include "app/widgets/welcome_pass/welcome_pass_rules.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// An unknown code yields the first card instead of failing, so a wrong pose may mean that a card
// is missing from the list.
const WelcomeCard& card(WelcomeCode code)
{
    for (const WelcomeCard& c : welcomeCards()) {
        if (c.code == code) {
            return c;
        }
    }
    return welcomeCards().front();
}

TEST(WelcomePassRules, StillPictureHasTheCardsFannedOutAndBobbedByTheFloatPhase)
{
    const WelcomeClocks still = WelcomeClocks::still();
    const WelcomeCardPose membership = welcomeCardPose(card(WelcomeCode::bar), still);
    const WelcomeCardPose event = welcomeCardPose(card(WelcomeCode::qr), still);
    const WelcomeCardPose loyalty = welcomeCardPose(card(WelcomeCode::stamp), still);
    // Subtracting each card's resting height leaves just the bob. The cards differ in phase, so at
    // the same moment one is displaced by 5.26, another by -5.07 and the third not at all.
    EXPECT_NEAR(membership.translation.y() - 18, 5.26, 0.01);
    EXPECT_NEAR(event.translation.y() - 32, -5.07, 0.01);
    EXPECT_NEAR(loyalty.translation.y() + 18, 0, 1e-9);
    EXPECT_DOUBLE_EQ(event.translation.x(), 74);
    EXPECT_DOUBLE_EQ(membership.rotation, -0.14);
    EXPECT_DOUBLE_EQ(loyalty.scale, 1);
    EXPECT_DOUBLE_EQ(loyalty.opacity, 1);
    for (int k = 0; k < 8; ++k) {
        const WelcomeStamp stamp = welcomeStamp(k, still);
        EXPECT_DOUBLE_EQ(stamp.fill, 1);
        EXPECT_DOUBLE_EQ(stamp.glow, 0);
    }
}

TEST(WelcomePassRules, EntranceFadesFirstThenFansOutLoyaltyFirst)
{
    // The values are, in order, floating, entrance, stamps and pulse.
    const WelcomeClocks start{0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(welcomeCardPose(card(WelcomeCode::qr), start).opacity, 0);
    EXPECT_DOUBLE_EQ(welcomeCardPose(card(WelcomeCode::qr), start).scale, 0.96);
    // At 0.28 of the entrance the card is fully opaque but has not left the centre: fading ends
    // before the fan opens.
    const WelcomeClocks faded{0, 0.28, 0, 0};
    EXPECT_DOUBLE_EQ(welcomeCardPose(card(WelcomeCode::qr), faded).opacity, 1);
    EXPECT_DOUBLE_EQ(welcomeCardPose(card(WelcomeCode::qr), faded).translation.x(), 0);
    const WelcomeClocks spreading{0, 0.4, 0, 0};
    EXPECT_GT(welcomeCardPose(card(WelcomeCode::stamp), spreading).rotation, 0);
    EXPECT_DOUBLE_EQ(welcomeCardPose(card(WelcomeCode::qr), spreading).translation.x(), 0); // 24 % later
}

TEST(WelcomePassRules, StampsFillInTurnAndOnlyTheLastGlows)
{
    // 154 ms apart, 572 ms each on the 2,200 ms clock; the last from 1,672 ms.
    const auto at = [](double ms, double pulse = 0) { return WelcomeClocks{0, 1, ms / 2200, pulse}; };
    // Stamp 1 starts at 154 ms and is half full 286 ms later, half of its 572 ms. Stamp 6 runs
    // from 924 to 1,496 ms, so it is full at 1,500.
    EXPECT_DOUBLE_EQ(welcomeStamp(1, at(154)).fill, 0);
    EXPECT_NEAR(welcomeStamp(1, at(154 + 286)).fill, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(welcomeStamp(6, at(1500)).fill, 1);
    EXPECT_DOUBLE_EQ(welcomeStamp(7, at(1672)).fill, 0);
    // The glow follows the pulse clock, and stamp 6 stays dark at the same moment.
    EXPECT_DOUBLE_EQ(welcomeStamp(7, at(2200, 0.5)).glow, 0.5);
    EXPECT_DOUBLE_EQ(welcomeStamp(6, at(2200, 0.5)).glow, 0);
}

TEST(WelcomePassRules, ClocksRunOnTheirOwnTimes)
{
    // The entrance lasts 1,500 ms, so 750 is half of it. The second argument counts from the start
    // of the stamps; without it their clock stays at 0.
    const WelcomeClocks early = welcomeClocksAt(750, std::nullopt);
    EXPECT_DOUBLE_EQ(early.entrance, 0.5);
    EXPECT_DOUBLE_EQ(early.stamps, 0);
    EXPECT_GT(early.floating, 0.5); // one bob over the entrance, slowing down
    EXPECT_DOUBLE_EQ(welcomeClocksAt(6000, 1100).stamps, 0.5);
    // Pulsing begins when the stamps end at 2,200 ms. Each pulse rises for 900 ms and falls for
    // 900, so 450 and 1,350 ms both give 0.5.
    EXPECT_DOUBLE_EQ(welcomeClocksAt(9000, 2200 + 450).pulse, 0.5);
    EXPECT_DOUBLE_EQ(welcomeClocksAt(9000, 2200 + 900).pulse, 1);
    EXPECT_DOUBLE_EQ(welcomeClocksAt(9000, 2200 + 1350).pulse, 0.5);
    EXPECT_DOUBLE_EQ(welcomeClocksAt(9000, 2200 + 1800 + 900).pulse, 1); // the second pulse
}

TEST(WelcomePassRules, ComesToRestOnTheStillPictureAfterTheEntranceAndAfterThePulses)
{
    struct Case {
        qint64 sinceStart;
        std::optional<qint64> sinceStamps;
        bool rests;
    };
    // Motion rests from 1,500 ms if the stamps have not started. Once they have, it rests after
    // 2,200 ms of filling and two pulses of 1,800 ms, which is 5,800 ms; one millisecond earlier
    // it still runs.
    const Case cases[] = {
        {0, std::nullopt, false},   {1499, std::nullopt, false},
        {1500, std::nullopt, true}, {4000, std::nullopt, true},
        {4600, 100, false},         {9000, 2200 + 3599, false},
        {9000, 2200 + 3600, true},  {600000, 600000 - 4500, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(welcomeMotionRests(c.sinceStart, c.sinceStamps), c.rests) << c.sinceStart;
    }
    // Resting, the clocks draw the still picture.
    for (const auto& [start, stamps] :
         {std::pair<qint64, std::optional<qint64>>{1500, std::nullopt}, {600000, 600000 - 4500}}) {
        const WelcomeClocks at = welcomeClocksAt(start, stamps);
        for (const WelcomeCard& c : welcomeCards()) {
            const WelcomeCardPose pose = welcomeCardPose(c, at);
            const WelcomeCardPose still = welcomeCardPose(c, WelcomeClocks::still());
            EXPECT_NEAR(pose.translation.y(), still.translation.y(), 1e-9);
            EXPECT_DOUBLE_EQ(pose.rotation, still.rotation);
        }
        EXPECT_DOUBLE_EQ(at.pulse, 0);
    }
}

TEST(WelcomePassRules, EasingCurvesHaveTheirNamedShapes)
{
    for (const EasingCurve curve :
         {EasingCurve::easeOut, EasingCurve::easeOutCubic, EasingCurve::easeOutBack, EasingCurve::elasticOut}) {
        // Exact ends matter because an eased value must start and finish on its target.
        EXPECT_DOUBLE_EQ(ease(curve, 0), 0);
        EXPECT_DOUBLE_EQ(ease(curve, 1), 1);
    }
    EXPECT_GT(ease(EasingCurve::easeOutCubic, 0.5), 0.8);
    // These two curves exceed 1 on the way, so code using them must not assume a result between 0
    // and 1.
    EXPECT_GT(ease(EasingCurve::easeOutBack, 0.7), 1); // overshoots
    EXPECT_GT(ease(EasingCurve::elasticOut, 0.15), 1); // rings past the end
    EXPECT_NEAR(ease(EasingCurve::easeOut, 0.5), 0.6, 0.1);
}

} // namespace
} // namespace merovin
