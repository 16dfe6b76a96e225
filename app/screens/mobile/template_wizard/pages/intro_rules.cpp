/*
 * Stateless maths that turns the sample card's two clocks into offsets, opacities and scales, and
 * picks the ink modules of its mock code. Progress is clamped before easing, so a stage rests at
 * its start or end outside its own span.
 */
#include "app/screens/mobile/template_wizard/pages/intro_rules.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace merovin {
namespace {

qreal clamp01(qreal v)
{
    return std::clamp(v, 0.0, 1.0);
}

qreal eased(QEasingCurve::Type type, qreal v)
{
    return QEasingCurve(type).valueForProgress(clamp01(v));
}

} // namespace

IntroHeroFrame introHeroFrame(qreal enter, qreal floatPhase)
{
    const qreal o = eased(QEasingCurve::OutQuad, enter / 0.22);
    const qreal s = eased(QEasingCurve::OutBack, enter / 0.55);
    const qreal c = eased(QEasingCurve::OutCubic, enter);
    const qreal turn = 2 * std::numbers::pi * floatPhase;
    IntroHeroFrame frame;
    frame.glowOpacity = 0.5 * o;
    frame.cardOpacity = o;
    // At enter 0 the card sits 14 pixels low without swinging; at enter 1 it swings 7 pixels
    // either way.
    frame.dy = std::sin(turn) * 7 * c + (1 - c) * 14;
    frame.scale = 0.68 + 0.32 * s;
    frame.rotation = std::sin(turn + 0.6) * 0.03 * c;
    return frame;
}

qreal introStage(qreal enter, qreal from, qreal to)
{
    // The two bounds must differ. Enter 0.36 between 0.26 and 0.46 is halfway and eases to 0.875.
    return eased(QEasingCurve::OutCubic, (enter - from) / (to - from));
}

qreal introMarkProgress(int mark, qreal enter)
{
    // Marks start 0.05 apart and take 0.16 each: mark 4 runs from 0.62 to 0.78.
    const qreal p = clamp01((enter - (0.42 + 0.05 * mark)) / 0.16);
    if (p > 0 && p < 1) {
        return QEasingCurve(QEasingCurve::OutBack).valueForProgress(p);
    }
    return p;
}

qreal introGlossLeft(qreal floatPhase)
{
    return floatPhase * 460 - 80;
}

bool introGlossShown(qreal enter)
{
    return enter > 0.9;
}

bool introCodeInFinderZone(int row, int column)
{
    const bool top = row <= 7;
    const bool bottom = row >= 14;
    return (top && column <= 7) || (top && column >= 14) || (bottom && column <= 7);
}

bool introCodeModule(int row, int column)
{
    if (introCodeInFinderZone(row, column)) {
        return false;
    }
    // Both divisions drop the remainder: row 8, column 8 gives 104 + 56 + 24 = 184, which leaves 2
    // and so is ink.
    return (13 * row + 7 * column + 3 * (row / 3) * (column / 2)) % 7 < 3;
}

} // namespace merovin
