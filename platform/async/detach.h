#pragma once

#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>

namespace merovin {

namespace detail {

template <typename T, typename Then>
QCoro::Task<> runDetached(QCoro::Task<T> task, QPointer<QObject> context, QString owner, Then then)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (context) {
                then();
            }
        } else {
            T value = co_await std::move(task);
            if (context) {
                then(std::move(value));
            }
        }
    } catch (...) {
        if (!isCancellation(std::current_exception())) {
            logDetachedFailure(owner, std::current_exception());
        }
    }
}

} // namespace detail

// The older form of TaskScope::start, for code not moved to a scope yet: lets go of a task already running (in
// the scope current at the call), logs its error under lcDetachedTask with the context's class name (a
// cancellation is not an error) and runs `then` with its result only while the context still exists. The
// task's body guards `this` itself. Prefer a TaskScope: the task there must not delete the context.
template <typename T, typename Then>
requires(std::is_void_v<T> ? std::invocable<Then> : std::invocable<Then, T>) void detach(QCoro::Task<T> task,
                                                                                         QObject* context, Then then)
{
    const QString owner = context != nullptr ? QString::fromLatin1(context->metaObject()->className()) : QString();
    // The wrapper ends by itself and frees its frame.
    detail::runDetached(std::move(task), QPointer<QObject>(context), owner, std::move(then));
}

template <typename T>
void detach(QCoro::Task<T> task, QObject* context)
{
    if constexpr (std::is_void_v<T>) {
        detach(std::move(task), context, [] {});
    } else {
        detach(std::move(task), context, [](T) {});
    }
}

} // namespace merovin
