#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace merovin {

// The turning-ring mark of the AI drafting and of the designer, drawn about `centre`.
struct SweepMarkSpec {
    double ring = 0;
    double backdrop = 0;
    double disc = 0;
    double icon = 0;
    bool sparkles = true; // else a brush
    bool glow = false;
};

// `turn` 0..1 turns the ring once; `discScale` scales the middle disc about its centre.
void paintSweepMark(QPainter& painter, const QPointF& centre, const SweepMarkSpec& spec, const QColor& backdrop,
                    double turn, double discScale);

// The middle disc's scale at a controller value: 94 % to 100 %, twice a cycle.
double aiMarkPulse(double value);

} // namespace merovin
