#pragma once

#include <QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <concepts>
#include <exception>
#include <type_traits>
#include <utility>

// Where the errors of detached tasks are logged.
Q_DECLARE_LOGGING_CATEGORY(lcDetachedTask)

namespace merovin {

namespace detail {

// Logs "<owner>: a detached task failed: <error text>".
void logDetachedFailure(const QString& owner, std::exception_ptr error);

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
        logDetachedFailure(owner, std::current_exception());
    }
}

} // namespace detail

// Starts a task that nobody awaits, owned by `context` (the application object for a task of the whole
// process): an error it ends with is logged under lcDetachedTask with the owner's class name; `then` runs
// with its result only while the context still exists. The task's own body still guards `this` after each
// suspension (a QPointer taken at its entry).
template <typename T, typename Then>
requires(std::is_void_v<T> ? std::invocable<Then> : std::invocable<Then, T>) void detach(QCoro::Task<T> task,
                                                                                         QObject* context, Then then)
{
    const QString owner = context != nullptr ? QString::fromLatin1(context->metaObject()->className()) : QString();
    // The one place a task is started and let go: the wrapper ends by itself and frees its frame.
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
