/*
 * Turns a linear progress value into an eased one, either through a cubic Bézier solved for x or
 * through a damped sine.
 */
#include "app/widgets/welcome_pass/easing_curves.h"

#include <cmath>

namespace merovin {

namespace {

double bezier(double a, double b, double u)
{
    return 3 * (1 - u) * (1 - u) * u * a + 3 * (1 - u) * u * u * b + u * u * u;
}

// The cubic Bézier from (0, 0) to (1, 1) through (x1, y1) and (x2, y2), at x = t.
double cubic(double x1, double y1, double x2, double y2, double t)
{
    double lo = 0;
    double hi = 1;
    // x grows with u while x1 and x2 lie in 0..1, so bisection finds the one match; 40 halvings
    // narrow u to about 1e-12.
    for (int i = 0; i < 40; ++i) {
        const double u = (lo + hi) / 2;
        (bezier(x1, x2, u) < t ? lo : hi) = u;
    }
    return bezier(y1, y2, (lo + hi) / 2);
}

} // namespace

double ease(EasingCurve curve, double t)
{
    // Pins both ends; the elastic formula alone would give about 1.001 at t = 1.
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    switch (curve) {
    case EasingCurve::linear:
        return t;
    case EasingCurve::easeOut:
        return cubic(0, 0, 0.58, 1, t);
    case EasingCurve::easeOutCubic:
        return cubic(0.215, 0.61, 0.355, 1, t);
    case EasingCurve::easeOutBack:
        return cubic(0.175, 0.885, 0.32, 1.275, t);
    case EasingCurve::elasticOut: {
        constexpr double kPeriod = 0.4;
        const double s = kPeriod / 4;
        // Overshoots, then settles: t = 0.2 gives 0.25 * sin(π/2) + 1 = 1.25.
        return std::pow(2, -10 * t) * std::sin((t - s) * (2 * M_PI) / kPeriod) + 1;
    }
    }
    return t;
}

} // namespace merovin
