#pragma once

#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace merovin {

// Raised by withTimeout when the wait ended before the task did.
class TimeoutError : public Error {
public:
    explicit TimeoutError(qint64 timeoutMs)
        : Error({"async", "timeout"}, "timed out after " + std::to_string(timeoutMs) + " ms"), timeoutMs_(timeoutMs)
    {
    }
    qint64 timeoutMs() const { return timeoutMs_; }

private:
    qint64 timeoutMs_;
};

namespace detail {

template <typename T>
struct TimeoutRace {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;
    bool timedOut = false;
    std::shared_ptr<ScopedResumer> waiter;
    TimerHandle timer;

    void resumeWaiter()
    {
        if (auto resumer = std::exchange(waiter, nullptr)) {
            resumer->resume();
        }
    }
};

template <typename T>
QCoro::Task<> runIntoRace(QCoro::Task<T> task, std::shared_ptr<TimeoutRace<T>> race)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            race->value.emplace(true);
        } else {
            race->value.emplace(co_await task);
        }
    } catch (...) {
        race->error = std::current_exception();
    }
    race->finished = true;
    if (!race->timedOut) {
        race->timer.cancel();
        race->resumeWaiter();
    }
}

template <typename T>
struct TimeoutRaceAwaiter {
    std::shared_ptr<TimeoutRace<T>> race;
    Clock& clock;
    qint64 timeoutMs;

    bool await_ready() const noexcept { return race->finished || ScopeLink::current().isCancelled(); }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        std::weak_ptr<TimeoutRace<T>> weak = race;
        race->waiter = ScopedResumer::suspend(handle, [weak] {
            if (auto r = weak.lock()) {
                r->timer.cancel();
            }
        });
        if (!race->waiter->isWaiting()) {
            race->waiter = nullptr;
            return false;
        }
        race->timer = clock.singleShot(timeoutMs, [weak] {
            if (auto r = weak.lock(); r && !r->finished) {
                r->timedOut = true;
                r->resumeWaiter();
            }
        });
        return true;
    }
    void await_resume() noexcept {}
};

} // namespace detail

// Awaits `task` for at most `timeoutMs` on `clock`. A task that ends in time gives its value or its error;
// otherwise TimeoutError is raised and the task runs on unobserved (its result is dropped). In a task scope
// that is cancelled the wait ends with TaskCancelled.
template <typename T>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, qint64 timeoutMs, Clock& clock = Clock::instance())
{
    auto race = std::make_shared<detail::TimeoutRace<T>>();
    detail::runIntoRace<T>(std::move(task), race);
    // A named awaiter: GCC 12 destroys aggregate temporaries of a co_await expression twice.
    detail::TimeoutRaceAwaiter<T> awaiter{race, clock, timeoutMs};
    co_await awaiter;
    if (!race->finished) {
        ScopeLink::current().throwIfCancelled();
        throw TimeoutError(timeoutMs);
    }
    if (race->error) {
        std::rethrow_exception(race->error);
    }
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*race->value);
    }
}

} // namespace merovin
