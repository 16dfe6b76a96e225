/*
 * Turns times into pixels and back for the camera timeline, and picks the grid's column count. A
 * window is made from a centre, a length in minutes and a width; ticks, bars and the start of the
 * future are then placed through its one time-to-x mapping. The functions keep no state, so the
 * widget passes in all they need. Times are in milliseconds, zoom lengths in minutes.
 */
#include "app/widgets/cameras/camera_timeline_rules.h"

#include <algorithm>
#include <cmath>

namespace merovin {

namespace camera_timeline {

namespace {

constexpr qint64 kMinuteMs = 60000;

} // namespace

double clampMinutes(double minutes)
{
    return std::clamp(minutes, kMinMinutes, kMaxMinutes);
}

double pinched(double startMinutes, double scale)
{
    // Spreading the fingers shows less time: scale 2 takes 60 minutes to 30. A scale of 0 or less
    // leaves the start value, as it cannot be divided by.
    return scale > 0 ? clampMinutes(startMinutes / scale) : clampMinutes(startMinutes);
}

double scrolled(double minutes, double dy)
{
    return clampMinutes(minutes * std::pow(2.0, dy / 300.0));
}

qint64 dragged(qint64 dragMs, double dx, double minutes, double width, qint64 nowMs, qint64 earliestMs)
{
    if (width <= 0 || dx == 0) {
        return dragMs;
    }
    // At 60 minutes over 600 px, one pixel is 6000 ms, so a drag 50 px to the right goes back
    // 300000 ms, or 5 minutes.
    const qint64 moved = dragMs + std::llround(-dx * minutes * kMinuteMs / width);
    // The upper bound is never below the lower one, which std::clamp requires; if now lies before
    // the earliest time, the result is the earliest.
    return std::clamp(moved, earliestMs, std::max(earliestMs, nowMs));
}

double Window::xOf(qint64 ms) const
{
    // Times outside the window give an x below 0 or beyond the width; the callers do the cutting.
    return windowMs > 0 ? static_cast<double>(ms - leftMs) * width / windowMs : 0;
}

Window windowOf(qint64 centreMs, double minutes, double width)
{
    const double windowMs = minutes * kMinuteMs;
    const qint64 left = std::llround(static_cast<double>(centreMs) - windowMs / 2);
    return Window{left, std::llround(static_cast<double>(left) + windowMs), width, windowMs};
}

// Each label step is a multiple of its tick step, so labels always fall on ticks. The limits
// belong to the finer steps: 30 minutes still gets a tick per minute.
Steps stepsFor(double minutes)
{
    if (minutes <= 30) {
        return {1, 5};
    }
    if (minutes <= 120) {
        return {5, 15};
    }
    if (minutes <= 360) {
        return {15, 60};
    }
    return {60, 180};
}

std::vector<Tick> ticksOf(const Window& window, double minutes, const LocalZone& zone)
{
    const Steps steps = stepsFor(minutes);
    const qint64 midnight = zone.localMidnightMs(window.leftMs);
    // A left edge at 10:07 is minute 607; with a step of 5 the first tick goes back to 605, or
    // 10:05. It may lie left of the strip, where a label starting there can still reach in.
    const qint64 sinceMidnight = (window.leftMs - midnight) / kMinuteMs;
    qint64 at = midnight + (sinceMidnight - sinceMidnight % steps.tickMinutes) * kMinuteMs;
    std::vector<Tick> ticks;
    for (; at <= window.rightMs; at += steps.tickMinutes * kMinuteMs) {
        // Labels go by the local clock and not by the time passed since midnight, so they stay on
        // round hours after a clock change. With the clock one hour ahead, 8 hours after midnight
        // is 09:00 and gets a 3-hour label.
        const QTime local = zone.toLocal(at).time();
        const int minuteOfDay = local.hour() * 60 + local.minute();
        ticks.push_back(Tick{at, window.xOf(at), minuteOfDay % steps.labelMinutes == 0});
    }
    return ticks;
}

std::optional<Bar> barOf(const Window& window, const RecordedSpan& span)
{
    const double start = window.xOf(span.startMs);
    const double end = window.xOf(span.endMs);
    if (end < 0 || start > window.width) {
        return std::nullopt;
    }
    // A short span from x 100 to 100.4 is widened to 101.5 so that it can be seen. The sides are
    // cut to the strip.
    return Bar{std::max(start, 0.0), std::min(std::max(end, start + 1.5), window.width)};
}

std::optional<double> futureFrom(const Window& window, qint64 nowMs)
{
    const double x = window.xOf(nowMs);
    if (x >= window.width) {
        return std::nullopt;
    }
    // When now lies left of the window, the whole strip is future and starts at 0.
    return std::max(x, 0.0);
}

} // namespace camera_timeline

int cameraGridColumns(int windowWidth)
{
    return windowWidth >= 900 ? 3 : windowWidth >= 560 ? 2 : 1;
}

} // namespace merovin
