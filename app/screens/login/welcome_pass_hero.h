#pragma once

#include "app/widgets/welcome_pass/welcome_pass_rules.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace merovin {

// The texts of the three sample cards.
struct WelcomePassTexts {
    QString eventLabel, eventTitle, eventHolder;
    QString membershipLabel, membershipTitle, membershipHolder;
    QString loyaltyLabel, loyaltyTitle, loyaltyHolder;
    QString validThru;
};

// Draws the three cards for the clocks, centred in `box`; `logo` is the product logo, tinted white.
void paintWelcomePassHero(QPainter& painter, const QRectF& box, const WelcomeClocks& clocks,
                          const WelcomePassTexts& texts, const QImage& logo);

// The card's rectangle in `box` at the pose of the clocks (its unrotated frame; for tests and hit checks).
QRectF welcomeCardFrame(const QRectF& box, const WelcomeCard& card, const WelcomeClocks& clocks);

} // namespace merovin
