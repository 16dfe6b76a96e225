#pragma once

#include <QCoroTask>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace merovin {

// A value that arrives once, awaited by any number of coroutines. Copies share the same value. Put a limit
// on a wait with withTimeout(completion.wait(), ms).
template <typename T>
class Completion {
public:
    Completion() : state_(std::make_shared<State>()) {}

    bool isCompleted() const { return state_->value.has_value(); }

    // Sets the value and resumes every waiter; false (and nothing changes) when it was already set.
    bool complete(T value)
    {
        if (state_->value) {
            return false;
        }
        state_->value.emplace(std::move(value));
        auto waiters = std::exchange(state_->waiters, {});
        for (auto handle : waiters) {
            handle.resume();
        }
        return true;
    }

    QCoro::Task<T> wait() const
    {
        auto state = state_;
        if (!state->value) {
            // A named awaiter: GCC 12 destroys aggregate temporaries of a co_await expression twice.
            Awaiter awaiter{state};
            co_await awaiter;
        }
        co_return *state->value;
    }

private:
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        void await_resume() noexcept {}
    };

    std::shared_ptr<State> state_;
};

} // namespace merovin
