#pragma once

#include <QtGlobal>

namespace merovin {

// The sample card's motion at enter progress e and float phase f (both 0..1).
struct IntroHeroFrame {
    qreal glowOpacity = 0;
    qreal cardOpacity = 0;
    qreal dy = 0;
    qreal scale = 1;
    qreal rotation = 0; // radians

    bool operator==(const IntroHeroFrame&) const = default;
};
IntroHeroFrame introHeroFrame(qreal enter, qreal floatPhase);
// Ease-out-cubic of (e - a) ÷ (b - a), clamped: how far a part of the card is revealed.
qreal introStage(qreal enter, qreal from, qreal to);
// The progress of stamp mark i (0..4), eased back while it lies strictly between 0 and 1.
qreal introMarkProgress(int mark, qreal enter);
// The gloss band's left edge, and whether it shows at all.
qreal introGlossLeft(qreal floatPhase);
bool introGlossShown(qreal enter);
// Whether module (row, column) of the 21 × 21 sample code is ink; finder zones are handled apart.
bool introCodeInFinderZone(int row, int column);
bool introCodeModule(int row, int column);

} // namespace merovin
