#include "tools/camera_gateway/recording_plan.h"

#include <algorithm>

namespace merovin::camera_gateway {

namespace {

constexpr qint64 kHourMs = 3600000;
constexpr qint64 kGapMs = 10 * 60000;
constexpr qint64 kKeptMs = 31 * 24 * kHourMs;

} // namespace

std::vector<PlannedSpan> recordedSpans(const QString&, qint64 fromMs, qint64 toMs, qint64 nowMs)
{
    std::vector<PlannedSpan> spans;
    const qint64 first = std::max(fromMs, nowMs - kKeptMs);
    const qint64 last = std::min(toMs, nowMs);
    for (qint64 hour = first - first % kHourMs; hour < last; hour += kHourMs) {
        const qint64 start = std::max(hour + kGapMs, first);
        const qint64 end = std::min(hour + kHourMs, last);
        if (end > start) {
            spans.push_back({start, end});
        }
    }
    return spans;
}

} // namespace merovin::camera_gateway
