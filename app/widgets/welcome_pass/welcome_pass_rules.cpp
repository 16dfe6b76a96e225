/*
 * Computes the welcome animation as pure functions of elapsed time, with no timer or stored
 * progress. `welcomeClocksAt` turns milliseconds into clocks, and the pose and stamp functions
 * turn those clocks into geometry for one card or stamp. `welcomeMotionRests` uses the same
 * durations, so the two must change together.
 */
#include "app/widgets/welcome_pass/welcome_pass_rules.h"
#include "app/design/theme/merovin_palette.h"

#include "app/widgets/welcome_pass/easing_curves.h"

#include <algorithm>
#include <cmath>

namespace merovin {

const std::array<WelcomeCard, 3>& welcomeCards()
{
    static const std::array<WelcomeCard, 3> cards{{
        {WelcomeCode::qr, 0xFF17C0D6, 0xFF0E6E86, 2, 0.16, {74, 32}},
        {WelcomeCode::bar, 0xFFFFC24B, palette::kFilled, 1, -0.14, {-74, 18}},
        {WelcomeCode::stamp, 0xFFFF7E8B, palette::kWarmRed, 0, 0.02, {0, -18}},
    }};
    return cards;
}

WelcomeCardPose welcomeCardPose(const WelcomeCard& card, const WelcomeClocks& clocks)
{
    const double t = clocks.entrance;
    WelcomeCardPose pose;
    // The fade takes the first 28 % of the entrance (420 ms); the fanning out below uses the rest.
    pose.opacity = ease(EasingCurve::easeOut, std::clamp(t / 0.28, 0.0, 1.0));
    const double u = std::clamp((t - 0.28) / 0.72, 0.0, 1.0);
    const double delay = 0.12 * card.index;
    // Dividing by 1 - delay lets staggered cards finish together: index 2 starts at u = 0.24 and
    // still reaches 1 at u = 1.
    const double m = ease(EasingCurve::easeOutCubic, std::clamp((u - delay) / (1 - delay), 0.0, 1.0));
    const double bob = std::sin(2 * M_PI * (clocks.floating + 0.33 * card.index));
    // The bob is scaled by `m` too, so a card still in the pile does not float.
    pose.translation = QPointF(card.offset.x() * m, card.offset.y() * m + 6 * bob * m);
    pose.rotation = card.rotation * m;
    pose.scale = 0.96 + 0.04 * m;
    return pose;
}

WelcomeStamp welcomeStamp(int k, const WelcomeClocks& clocks)
{
    const bool last = k == 7;
    // Stamps 0 to 6 overlap, the last of them running from 0.42 to 0.68; stamp 7 waits until 0.76
    // and has the end to itself.
    const double start = last ? 0.76 : 0.07 * k;
    const double length = last ? 0.24 : 0.26;
    WelcomeStamp stamp;
    stamp.fill = std::clamp((clocks.stamps - start) / length, 0.0, 1.0);
    stamp.pop = ease(last ? EasingCurve::elasticOut : EasingCurve::easeOutBack, stamp.fill);
    stamp.glow = last && stamp.fill >= 1 ? clocks.pulse : 0;
    return stamp;
}

WelcomeClocks welcomeClocksAt(qint64 sinceStartMs, std::optional<qint64> sinceStampsMs)
{
    WelcomeClocks clocks;
    const qint64 elapsed = std::max<qint64>(0, sinceStartMs);
    clocks.entrance = std::min(1.0, double(elapsed) / kWelcomeEntranceMs);
    // One bob over the entrance, slowing to the still picture's phase as the cards come to rest.
    clocks.floating = std::fmod(ease(EasingCurve::easeOutCubic, clocks.entrance), 1.0);
    // The default is 1, the finished picture, so it must be cleared before the early return.
    clocks.stamps = 0;
    if (!sinceStampsMs) {
        return clocks;
    }
    const qint64 stamps = std::max<qint64>(0, *sinceStampsMs);
    clocks.stamps = std::min(1.0, double(stamps) / kWelcomeStampsMs);
    if (stamps > kWelcomeStampsMs && stamps < kWelcomeStampsMs + kWelcomePulses * 2 * kWelcomePulseMs) {
        const qint64 phase = (stamps - kWelcomeStampsMs) % (2 * kWelcomePulseMs);
        // A triangle wave: 3400 ms after the stamps began the phase is 1200, giving (1800 - 1200)
        // / 900 = 0.67 on the way down.
        clocks.pulse = phase <= kWelcomePulseMs ? double(phase) / kWelcomePulseMs
                                                : double(2 * kWelcomePulseMs - phase) / kWelcomePulseMs;
    }
    return clocks;
}

bool welcomeMotionRests(qint64 sinceStartMs, std::optional<qint64> sinceStampsMs)
{
    if (sinceStartMs < kWelcomeEntranceMs) {
        return false;
    }
    return !sinceStampsMs || *sinceStampsMs >= kWelcomeStampsMs + kWelcomePulses * 2 * kWelcomePulseMs;
}

} // namespace merovin
