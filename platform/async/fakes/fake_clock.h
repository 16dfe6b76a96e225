#pragma once

#include "platform/async/clock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace merovin {

// A clock for tests: time stands still until the test advances it, and due timers then fire in order of
// their due time (ties in the order they were started), each seeing the clock at its own due time.
class FakeClock final : public Clock {
public:
    explicit FakeClock(qint64 nowMs = 1'700'000'000'000, qint64 monotonicMs = 0);

    qint64 nowMs() const override { return nowMs_; }
    qint64 monotonicMs() const override { return monotonicMs_; }
    TimerHandle singleShot(qint64 delayMs, std::function<void()> callback) override;
    TimerHandle repeating(qint64 intervalMs, std::function<void()> callback) override;

    // Moves both clocks forward by `ms`, firing every timer that falls due on the way.
    void advance(qint64 ms);
    // Fires the timers already due (those with a delay of 0) without moving time.
    void flush() { advance(0); }
    // Sets the wall clock alone (as when the user changes the system time); fires nothing.
    void setNowMs(qint64 nowMs) { nowMs_ = nowMs; }

    // Number of timers that are still pending.
    int pendingTimers() const;

    struct Entry;

private:
    TimerHandle schedule(qint64 delayMs, qint64 intervalMs, std::function<void()> callback);

    qint64 nowMs_;
    qint64 monotonicMs_;
    std::uint64_t nextSequence_ = 0;
    // Keyed by (due monotonic time, start order).
    std::map<std::pair<qint64, std::uint64_t>, std::shared_ptr<Entry>> timers_;
};

} // namespace merovin
