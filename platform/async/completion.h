#pragma once

#include "platform/async/scope_link.h"

#include <QCoroTask>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace merovin {

// An outcome (a value, or an error) that arrives once, awaited by any number of coroutines. Copies share
// the same outcome. A wait in a task scope ends with TaskCancelled when the scope is cancelled (the outcome
// is not touched); an outcome that is another scope's cancellation reaches the waiter as an
// AwaitedWorkCancelled. Put a limit on a wait with withTimeout(completion.wait(), ms). UI thread only.
template <typename T>
class Completion {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    Completion() : state_(std::make_shared<State>()) {}

    bool isCompleted() const { return state_->done; }

    // Sets the value and resumes every waiter; false (and nothing changes) when it was already set.
    bool complete(Stored value = Stored{})
    {
        if (state_->done) {
            return false;
        }
        state_->value.emplace(std::move(value));
        finish();
        return true;
    }

    // Ends every wait with `error`; false (and nothing changes) when the outcome was already set.
    bool fail(std::exception_ptr error)
    {
        if (state_->done) {
            return false;
        }
        state_->error = std::move(error);
        finish();
        return true;
    }

    QCoro::Task<T> wait() const
    {
        auto state = state_;
        ScopeLink::current().throwIfCancelled();
        if (!state->done) {
            // A named awaiter: GCC 12 destroys aggregate temporaries of a co_await expression twice.
            Awaiter awaiter{state, nullptr};
            co_await awaiter;
        }
        if (state->error) {
            rethrowAsSeenHere(state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            // Every waiter gets its own copy: co_return of the shared value itself would move it out.
            T value = *state->value;
            co_return value;
        }
    }

    // True when both share one outcome.
    bool operator==(const Completion& other) const { return state_ == other.state_; }

private:
    struct State {
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::shared_ptr<detail::ScopedResumer>> waiters;
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        std::shared_ptr<detail::ScopedResumer> resumer;
        bool await_ready() const noexcept { return state->done; }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            std::erase_if(state->waiters, [](const auto& waiter) { return !waiter->isWaiting(); });
            resumer = detail::ScopedResumer::suspend(handle);
            if (!resumer->isWaiting()) {
                return false;
            }
            state->waiters.push_back(resumer);
            return true;
        }
        void await_resume() const
        {
            if (resumer && resumer->cancelled()) {
                throw TaskCancelled();
            }
        }
    };

    void finish()
    {
        state_->done = true;
        auto waiters = std::exchange(state_->waiters, {});
        for (const auto& waiter : waiters) {
            waiter->resume(); // nothing for a wait its scope already ended
        }
    }

    std::shared_ptr<State> state_;
};

} // namespace merovin
