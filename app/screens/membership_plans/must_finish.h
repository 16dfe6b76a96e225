#pragma once

#include "platform/async/completion.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <functional>
#include <type_traits>

namespace merovin {

namespace detail {

template <typename T>
QCoro::Task<> relayOutcome(std::function<QCoro::Task<T>()> work, Completion<T> into)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await work();
            into.complete();
        } else {
            T value = co_await work();
            into.complete(std::move(value));
        }
    } catch (...) {
        into.fail(std::current_exception());
    }
}

} // namespace detail

// Runs `work` in the application's scope, so it ends even when the caller's owner goes, and awaits its outcome
// from the caller's scope (whose cancellation ends only the wait).
template <typename T>
QCoro::Task<T> finishInApplication(std::function<QCoro::Task<T>()> work)
{
    Completion<T> outcome;
    TaskScope::application().start([work, outcome] { return detail::relayOutcome<T>(work, outcome); });
    if constexpr (std::is_void_v<T>) {
        co_await outcome.wait();
    } else {
        T value = co_await outcome.wait();
        co_return value;
    }
}

} // namespace merovin
