#pragma once

#include <coroutine>
#include <functional>
#include <optional>
#include <utility>

namespace merovin {

// Awaits an operation that reports once through a callback: `CallbackAwaitable<T> reply(start); co_await reply;`,
// where `start` receives the function to call with the result. Name the awaiter: GCC 12 destroys an awaited
// temporary twice.
template <typename T>
class CallbackAwaitable {
public:
    using Start = std::function<void(std::function<void(T)>)>;

    explicit CallbackAwaitable(Start start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        start_([this, handle](T value) {
            value_.emplace(std::move(value));
            handle.resume();
        });
    }

    T await_resume() { return std::move(*value_); }

private:
    Start start_;
    std::optional<T> value_;
};

} // namespace merovin
