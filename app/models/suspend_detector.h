#pragma once

#include <QtGlobal>
#include <optional>

namespace merovin {

// Notices a system suspend from a wall clock that moved on while the monotonic clock (or the tick) did not.
class SuspendDetector {
public:
    static constexpr qint64 kThresholdMs = 60'000;
    static constexpr qint64 kExpectedTickMs = 30'000;

    // The suspended duration since the previous observation when it exceeds the threshold, else none.
    // The first observation only records the pair.
    std::optional<qint64> observe(qint64 monotonicMs, qint64 wallNowMs);

private:
    std::optional<qint64> lastMonotonic_;
    std::optional<qint64> lastWall_;
};

// Whether an idle reader is due for its VAS hygiene refresh.
class IdleHygienePolicy {
public:
    static constexpr qint64 kIdleThresholdMs = 1'800'000;
    static constexpr qint64 kMinimumIntervalMs = 3'600'000;

    bool isDue(qint64 lastActivity, std::optional<qint64> lastRefresh, qint64 now) const
    {
        return now - lastActivity >= kIdleThresholdMs && (!lastRefresh || now - *lastRefresh >= kMinimumIntervalMs);
    }
};

} // namespace merovin
