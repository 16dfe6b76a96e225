#pragma once

#include <QCoroTask>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace merovin {

// A pending timer of a Clock. Destroying the handle or calling cancel() stops it; a handle that was never
// started, or was moved from, is inactive.
class TimerHandle {
public:
    struct State {
        virtual ~State() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    TimerHandle(TimerHandle&&) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept
    {
        if (this != &other) {
            cancel();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle() { cancel(); }

    void cancel()
    {
        if (auto state = std::move(state_)) {
            state->cancel();
        }
    }
    bool isActive() const { return state_ && state_->isActive(); }

private:
    std::shared_ptr<State> state_;
};

// Wall-clock time, monotonic time and timers, injectable so that tests never wait for real.
// All timers call back on the thread that owns the clock (the UI thread).
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since the Unix epoch (wall clock; may jump when the user changes the time).
    virtual qint64 nowMs() const = 0;
    // Milliseconds on a clock that only moves forward while the system runs.
    virtual qint64 monotonicMs() const = 0;

    // Calls `callback` once after `delayMs` (0 or less: on the next turn of the event loop).
    virtual TimerHandle singleShot(qint64 delayMs, std::function<void()> callback) = 0;
    // Calls `callback` every `intervalMs` until the handle is cancelled.
    virtual TimerHandle repeating(qint64 intervalMs, std::function<void()> callback) = 0;

    // Resumes after `delayMs`; in a task scope that is cancelled, at once with TaskCancelled.
    QCoro::Task<> sleep(qint64 delayMs);

    // The process-wide clock: the system clock unless a test installed another.
    static Clock& instance();
    // Installs `clock` as the process-wide clock (not owned); nullptr restores the system clock.
    static void setInstance(Clock* clock);
};

// The real clock: the system's wall clock, a steady clock and Qt timers.
class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
    qint64 monotonicMs() const override;
    TimerHandle singleShot(qint64 delayMs, std::function<void()> callback) override;
    TimerHandle repeating(qint64 intervalMs, std::function<void()> callback) override;
};

// Installs a clock as the process-wide one for the lifetime of the guard.
class ScopedClockOverride {
public:
    explicit ScopedClockOverride(Clock& clock) : previous_(&Clock::instance()) { Clock::setInstance(&clock); }
    ~ScopedClockOverride() { Clock::setInstance(previous_); }
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

private:
    Clock* previous_;
};

} // namespace merovin
