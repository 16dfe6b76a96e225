#pragma once

namespace merovin {

// The standard easing curves the decorations use, defined once by name: each maps 0..1 to its curve.
enum class EasingCurve { linear, easeOut, easeOutCubic, easeOutBack, elasticOut };

double ease(EasingCurve curve, double t);

} // namespace merovin
