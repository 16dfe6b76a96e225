#pragma once

#include "app/screens/login/welcome_pass_hero.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QTransform>
#include <array>
#include <map>
#include <tuple>

class QPainter;

namespace merovin {

// Draws the cards once they have come to rest (the entrance over): each card's face is drawn once per pose,
// device pixel ratio and quarter-pixel offset into an image that is then copied, the stamps drawn over it.
class WelcomeCardLayers {
public:
    // Paints the resting cards as paintWelcomePassHero does.
    void paint(QPainter& painter, const QRectF& box, const WelcomeClocks& clocks, const WelcomePassTexts& texts,
               const QImage& logo);
    // The part of the painter's device (in its logical pixels) that differs between the two resting frames.
    static QRegion changed(const QTransform& world, qreal ratio, const QRectF& box, const WelcomeClocks& from,
                           const WelcomeClocks& to);
    // Forgets the drawn faces (after the texts changed).
    void clear();
    // How many face images are kept: those of the last pose and device pixel ratio.
    std::size_t size() const { return faces_.size(); }

private:
    struct Face {
        QImage image;
        QPoint offset; // of the image's corner from the card's whole device pixel
    };
    // A card's transform without its place and the device pixel ratio its faces were drawn for.
    using Base = std::tuple<qreal, qreal, qreal, qreal, qreal>;
    // The card and its sub-pixel offset.
    using Key = std::tuple<int, int, int>;

    std::array<Base, 3> bases_{};
    std::map<Key, Face> faces_;
};

} // namespace merovin
