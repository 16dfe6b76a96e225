/*
 * Compares each pair of clock readings with the previous pair, which is replaced before any return
 * so that even a backward wall clock becomes the new base.
 */
#include "app/models/suspend_detector.h"

#include <algorithm>

namespace merovin {

std::optional<qint64> SuspendDetector::observe(qint64 monotonicMs, qint64 wallNowMs)
{
    const auto previousMonotonic = lastMonotonic_;
    const auto previousWall = lastWall_;
    lastMonotonic_ = monotonicMs;
    lastWall_ = wallNowMs;
    if (!previousMonotonic || !previousWall) {
        return std::nullopt;
    }
    const qint64 wallGap = wallNowMs - *previousWall;
    if (wallGap < 0) {
        return std::nullopt;
    }
    // gapB covers a monotonic clock that runs on during sleep: both clocks 100 s ahead give gapA 0
    // but gapB 70 s, which is returned.
    const qint64 gapA = wallGap - (monotonicMs - *previousMonotonic);
    const qint64 gapB = wallGap - kExpectedTickMs;
    const qint64 larger = std::max(gapA, gapB);
    if (larger > kThresholdMs) {
        return larger;
    }
    return std::nullopt;
}

} // namespace merovin
