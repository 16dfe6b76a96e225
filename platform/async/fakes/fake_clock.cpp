/*
 * Keeps timers in a map ordered by due time and start sequence, and fires them from advance()
 * instead of an event loop. advance() takes entries from the front, steps both clocks to each due
 * time and runs the callback there. Cancelling marks an entry and drops its callback, but the
 * entry stays in the map until advance() reaches it.
 */
#include "platform/async/fakes/fake_clock.h"

namespace merovin {

struct FakeClock::Entry final : TimerHandle::State {
    std::function<void()> callback;
    qint64 intervalMs = 0; // 0: single shot
    bool active = true;

    void cancel() override
    {
        active = false;
        callback = nullptr;
    }
    bool isActive() const override { return active; }
};

FakeClock::FakeClock(qint64 nowMs, qint64 monotonicMs) : nowMs_(nowMs), monotonicMs_(monotonicMs)
{
}

TimerHandle FakeClock::singleShot(qint64 delayMs, std::function<void()> callback)
{
    return schedule(delayMs, 0, std::move(callback));
}

TimerHandle FakeClock::repeating(qint64 intervalMs, std::function<void()> callback)
{
    // At least 1 ms: advance() treats an interval of 0 as a single shot.
    const qint64 interval = qMax<qint64>(1, intervalMs);
    return schedule(interval, interval, std::move(callback));
}

TimerHandle FakeClock::schedule(qint64 delayMs, qint64 intervalMs, std::function<void()> callback)
{
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(callback);
    entry->intervalMs = intervalMs;
    // A negative delay counts as due now.
    timers_.emplace(std::make_pair(monotonicMs_ + qMax<qint64>(0, delayMs), nextSequence_++), entry);
    return TimerHandle(entry);
}

void FakeClock::advance(qint64 ms)
{
    const qint64 target = monotonicMs_ + qMax<qint64>(0, ms);
    while (!timers_.empty()) {
        // The front is read afresh on each pass, because a callback may start timers that also
        // fall due before the target.
        auto first = timers_.begin();
        const qint64 due = first->first.first;
        if (due > target) {
            break;
        }
        auto entry = first->second;
        timers_.erase(first);
        if (!entry->active) {
            continue;
        }
        // Moved by the same step rather than set, so a wall time given to setNowMs() keeps its
        // distance from the monotonic clock.
        nowMs_ += due - monotonicMs_;
        monotonicMs_ = due;
        if (entry->intervalMs > 0) {
            // Queued again before the callback runs, so a cancel from inside it also stops the
            // next shot. With an interval of 10, advance(25) from 0 fires at 10 and 20, then stops
            // at 25.
            timers_.emplace(std::make_pair(due + entry->intervalMs, nextSequence_++), entry);
        } else {
            entry->active = false;
        }
        // Copy first: the callback may cancel its own timer.
        auto callback = entry->callback;
        if (callback) {
            callback();
        }
    }
    nowMs_ += target - monotonicMs_;
    monotonicMs_ = target;
}

int FakeClock::pendingTimers() const
{
    int count = 0;
    for (const auto& [key, entry] : timers_) {
        count += entry->active ? 1 : 0;
    }
    return count;
}

} // namespace merovin
