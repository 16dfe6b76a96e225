#pragma once

#include "app/models/recorded_span.h"
#include "platform/async/local_zone.h"

#include <optional>
#include <vector>

namespace merovin {

// The geometry of the camera timeline: the time window over the strip's width, zoom limits, drags and ticks.
// Always left (earlier) to right (later).
namespace camera_timeline {

constexpr double kMinMinutes = 10;
constexpr double kMaxMinutes = 1440;
constexpr double kInitialMinutes = 60;

double clampMinutes(double minutes);
// The window after a pinch to `scale` from `startMinutes`.
double pinched(double startMinutes, double scale);
// The window after a scroll of `dy`: doubled per 300 down, halved per 300 up.
double scrolled(double minutes, double dy);
// The drag time after the focal point moved `dx` px over `width` px: right goes back, kept in [earliest, now].
qint64 dragged(qint64 dragMs, double dx, double minutes, double width, qint64 nowMs, qint64 earliestMs);

struct Window {
    qint64 leftMs = 0;
    qint64 rightMs = 0;
    double width = 0;
    double windowMs = 0;

    double xOf(qint64 ms) const;
};
Window windowOf(qint64 centreMs, double minutes, double width);

struct Steps {
    int tickMinutes;
    int labelMinutes;
};
Steps stepsFor(double minutes);

struct Tick {
    qint64 atMs;
    double x;
    bool labelled;
};
// Every tick from the left edge floored to the step (local minutes since midnight) up to the right edge.
std::vector<Tick> ticksOf(const Window& window, double minutes, const LocalZone& zone);

struct Bar {
    double left;
    double right;
};
// The bar of a span, at least 1.5 px wide; none when it lies outside the strip.
std::optional<Bar> barOf(const Window& window, const RecordedSpan& span);
// Where the future begins (x of now, at least 0); none when now lies at or past the right edge.
std::optional<double> futureFrom(const Window& window, qint64 nowMs);

} // namespace camera_timeline

// The columns of the camera grid at a window width: 3 from 900 px, 2 from 560 px, else 1.
int cameraGridColumns(int windowWidth);

} // namespace merovin
