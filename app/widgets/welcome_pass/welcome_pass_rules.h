#pragma once

#include <QPointF>
#include <QRgb>
#include <array>
#include <optional>

namespace merovin {

// The four clock values the welcome cards are drawn for.
struct WelcomeClocks {
    double floating = 0;
    double entrance = 1;
    double stamps = 1;
    double pulse = 0;

    static WelcomeClocks still() { return {}; }
};

enum class WelcomeCode { qr, bar, stamp };

// One sample card: its colours, code and fanned-out place.
struct WelcomeCard {
    WelcomeCode code;
    QRgb from;
    QRgb to;
    int index;
    double rotation; // radians, clockwise
    QPointF offset;
};

// The three cards in drawing order (the last lies on top).
const std::array<WelcomeCard, 3>& welcomeCards();

// Where a card is at the clocks: its opacity, translation, rotation and scale about its centre.
struct WelcomeCardPose {
    double opacity = 1;
    QPointF translation;
    double rotation = 0;
    double scale = 1;
};
WelcomeCardPose welcomeCardPose(const WelcomeCard& card, const WelcomeClocks& clocks);

// Stamp k (0..7) at the clocks: its fill, pop and glow.
struct WelcomeStamp {
    double fill = 0;
    double pop = 0;
    double glow = 0;
};
WelcomeStamp welcomeStamp(int k, const WelcomeClocks& clocks);

// The clocks `sinceStartMs` after the start and `sinceStampsMs` after the stamps began (none before): the
// entrance over 1.5 s with one bob of the float, the stamps over 2.2 s, then the pulse back and forth every
// 0.9 s, twice. Past that the picture rests on the still one.
WelcomeClocks welcomeClocksAt(qint64 sinceStartMs, std::optional<qint64> sinceStampsMs);

// Whether nothing moves at those times: between the entrance and the stamps, and once the pulse is over.
bool welcomeMotionRests(qint64 sinceStartMs, std::optional<qint64> sinceStampsMs);

inline constexpr qint64 kWelcomeEntranceMs = 1500;
inline constexpr qint64 kWelcomePauseMs = 3000;
inline constexpr qint64 kWelcomeStampsMs = 2200;
inline constexpr qint64 kWelcomePulseMs = 900;
inline constexpr int kWelcomePulses = 2;

} // namespace merovin
