#pragma once

#include "platform/async/scope_link.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace merovin {

// Awaits an operation that reports once through a callback: `CallbackAwaitable<T> reply(start); co_await reply;`,
// where `start` receives the function to call with the result. In a task scope that is cancelled the wait ends
// with TaskCancelled and a later report is dropped. Name the awaiter: GCC 12 destroys an awaited temporary twice.
template <typename T>
class CallbackAwaitable {
public:
    using Start = std::function<void(std::function<void(T)>)>;

    explicit CallbackAwaitable(Start start) : start_(std::move(start)) {}

    bool await_ready() const noexcept { return ScopeLink::current().isCancelled(); }

    bool await_suspend(std::coroutine_handle<> handle)
    {
        auto shared = std::make_shared<Shared>();
        shared->resumer = detail::ScopedResumer::suspend(handle);
        shared_ = shared;
        if (!shared->resumer->isWaiting()) {
            return false;
        }
        start_([shared](T value) {
            if (shared->resumer->isWaiting()) {
                shared->value.emplace(std::move(value));
                shared->resumer->resume();
            }
        });
        return true;
    }

    T await_resume()
    {
        if (!shared_ || !shared_->value) {
            throw TaskCancelled();
        }
        return std::move(*shared_->value);
    }

private:
    struct Shared {
        std::optional<T> value;
        std::shared_ptr<detail::ScopedResumer> resumer;
    };

    Start start_;
    std::shared_ptr<Shared> shared_;
};

} // namespace merovin
