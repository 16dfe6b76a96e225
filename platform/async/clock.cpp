/*
 * Provides the process-wide clock, its implementation on Qt timers, and a coroutine sleep.
 * Clock::instance gives the installed override or else a system clock created on first use. A
 * sleep arms a single-shot timer on the clock it was called on, so a substitute clock controls
 * sleeps as well. The timer resumes the coroutine through a ScopedResumer; when the task scope is
 * cancelled, the timer is stopped and the sleep ends with TaskCancelled.
 */
#include "platform/async/clock.h"

#include "platform/async/scope_link.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <limits>

namespace merovin {

namespace {

Clock* gOverride = nullptr;

SystemClock& systemClock()
{
    static SystemClock clock;
    return clock;
}

// A Qt timer behind a TimerHandle. The QTimer is released with deleteLater so that cancelling from
// inside its own callback is safe.
class QtTimerState final : public TimerHandle::State {
public:
    QtTimerState(qint64 delayMs, bool repeat, std::function<void()> callback)
        : timer_(new QTimer), callback_(std::move(callback))
    {
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setSingleShot(!repeat);
        // QTimer counts in int: a negative delay becomes 0, and one beyond about 24.8 days is cut
        // to that maximum.
        timer_->setInterval(
            static_cast<int>(qBound<qint64>(qint64(0), delayMs, qint64(std::numeric_limits<int>::max()))));
        QObject::connect(timer_, &QTimer::timeout, timer_, [this, repeat] {
            if (!repeat) {
                // Cleared before the callback runs, so a single shot already reads as inactive
                // from inside it.
                active_ = false;
            }
            // Copy first: the callback may cancel this timer and release this state.
            auto callback = callback_;
            if (callback) {
                callback();
            }
        });
        timer_->start();
    }

    ~QtTimerState() override { release(); }

    void cancel() override { release(); }
    bool isActive() const override { return active_ && timer_; }

private:
    // Reached from both cancel and the destructor; a second run finds no timer and changes
    // nothing.
    void release()
    {
        active_ = false;
        callback_ = nullptr;
        if (timer_) {
            // deleteLater leaves the timer alive until the event loop runs again. Stopping and
            // disconnecting it first keeps it from calling into a state that is gone.
            timer_->stop();
            timer_->disconnect();
            timer_->deleteLater();
            timer_ = nullptr;
        }
    }

    QPointer<QTimer> timer_;
    std::function<void()> callback_;
    bool active_ = true;
};

struct SleepAwaiter {
    Clock& clock;
    qint64 delayMs;
    TimerHandle* timer; // lives in the sleeping coroutine's frame
    std::shared_ptr<detail::ScopedResumer> resumer;

    bool await_ready() const noexcept { return ScopeLink::current().isCancelled(); }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        // The cancel action is registered before the timer is armed; until then the handle is
        // empty and cancelling it does nothing.
        resumer = detail::ScopedResumer::suspend(handle, [timer = timer] { timer->cancel(); });
        // When the wait is already over, no timer is armed and false lets the coroutine run
        // straight on to await_resume.
        if (!resumer->isWaiting()) {
            return false;
        }
        *timer = clock.singleShot(delayMs, [weak = std::weak_ptr(resumer)] {
            if (auto waiting = weak.lock()) {
                waiting->resume();
            }
        });
        return true;
    }
    void await_resume() const
    {
        // No resumer means that await_ready found the scope cancelled and the coroutine never
        // suspended.
        if (!resumer || resumer->cancelled()) {
            throw TaskCancelled();
        }
    }
};

} // namespace

QCoro::Task<> Clock::sleep(qint64 delayMs)
{
    // A named awaiter: GCC 12 destroys aggregate temporaries of a co_await expression twice.
    TimerHandle timer;
    SleepAwaiter awaiter{*this, delayMs, &timer, nullptr};
    co_await awaiter;
}

Clock& Clock::instance()
{
    return gOverride ? *gOverride : systemClock();
}

void Clock::setInstance(Clock* clock)
{
    // ScopedClockOverride may hand back the system clock it saved; that is stored as "no
    // override".
    gOverride = clock == &systemClock() ? nullptr : clock;
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::monotonicMs() const
{
    // Starts with the first call, which reads about 0, so only differences between readings carry
    // meaning.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

TimerHandle SystemClock::singleShot(qint64 delayMs, std::function<void()> callback)
{
    return TimerHandle(std::make_shared<QtTimerState>(delayMs, false, std::move(callback)));
}

TimerHandle SystemClock::repeating(qint64 intervalMs, std::function<void()> callback)
{
    // At least 1 ms, since a QTimer with interval 0 fires on every turn of the event loop.
    return TimerHandle(std::make_shared<QtTimerState>(qMax<qint64>(1, intervalMs), true, std::move(callback)));
}

} // namespace merovin
