#pragma once

#include "app/widgets/welcome_pass/welcome_pass_rules.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;

namespace merovin {

// The texts of the three sample cards.
struct WelcomePassTexts {
    QString eventLabel, eventTitle, eventHolder;
    QString membershipLabel, membershipTitle, membershipHolder;
    QString loyaltyLabel, loyaltyTitle, loyaltyHolder;
    QString validThru;
};

// The product logo tinted for the cards.
QImage welcomeCardLogo(const QImage& logo);

// Draws the three cards for the clocks, centred in `box`; `logo` is the tinted card logo.
void paintWelcomePassHero(QPainter& painter, const QRectF& box, const WelcomeClocks& clocks,
                          const WelcomePassTexts& texts, const QImage& logo);

enum class WelcomeFaceParts { all, withoutStamps };

// Draws one card's face in its own frame (0, 0, card width, card height), its shadow included.
void paintWelcomeCardFace(QPainter& painter, const WelcomeCard& card, const WelcomePassTexts& texts, const QImage& logo,
                          const WelcomeClocks& clocks, WelcomeFaceParts parts);
// Draws the stamps of the stamp card in the card's own frame (nothing for the other cards).
void paintWelcomeStamps(QPainter& painter, const WelcomeCard& card, const WelcomeClocks& clocks);

// Adds the pose to `transform` as the hero's painter does: from the card's own frame to the box's.
void applyWelcomeCardPose(QTransform& transform, const QRectF& box, const WelcomeCardPose& pose);

// In the card's own frame: what its face and shadow cover, and what its stamps cover at their largest.
QRectF welcomeCardArea();
QRectF welcomeStampsArea();

// The card's rectangle in `box` at the pose of the clocks (its unrotated frame; for tests and hit checks).
QRectF welcomeCardFrame(const QRectF& box, const WelcomeCard& card, const WelcomeClocks& clocks);

} // namespace merovin
