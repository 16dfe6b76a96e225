#pragma once

#include "platform/async/completion.h"
#include "platform/async/scope_link.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <concepts>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Where the errors of tasks nobody awaits are logged.
Q_DECLARE_LOGGING_CATEGORY(lcDetachedTask)

namespace merovin {

namespace detail {

// Logs "<owner>: a detached task failed: <error text>".
void logDetachedFailure(const QString& owner, std::exception_ptr error);

template <typename Make>
using MadeTask = std::invoke_result_t<Make&>;

template <typename Task>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
    using Type = T;
};
template <typename Make>
using MadeValue = typename TaskValue<MadeTask<Make>>::Type;

// Calls `make` with the scope current: the task's first part runs in it.
template <typename Make>
MadeTask<Make> makeInScope(Make& make, const std::shared_ptr<ScopeState>& state)
{
    const CurrentScope current{ScopeLink(state)};
    return make();
}

// Keeps `make` in its frame for the task's whole run (a coroutine lambda's captures live there).
template <typename Make, typename Then>
QCoro::Task<> runInScope(Make make, std::shared_ptr<ScopeState> state, Then then)
{
    try {
        MadeTask<Make> task = makeInScope(make, state);
        if constexpr (std::is_void_v<MadeValue<Make>>) {
            co_await std::move(task);
            if (!state->cancelled) {
                then();
            }
        } else {
            MadeValue<Make> value = co_await std::move(task);
            if (!state->cancelled) {
                then(std::move(value));
            }
        }
    } catch (...) {
        if (!isCancellation(std::current_exception())) {
            logDetachedFailure(state->owner, std::current_exception());
        }
    }
}

template <typename Make>
QCoro::Task<> relayInScope(Make make, std::shared_ptr<ScopeState> state, Completion<MadeValue<Make>> into)
{
    try {
        MadeTask<Make> task = makeInScope(make, state);
        if constexpr (std::is_void_v<MadeValue<Make>>) {
            co_await std::move(task);
            into.complete();
        } else {
            MadeValue<Make> value = co_await std::move(task);
            into.complete(std::move(value));
        }
    } catch (...) {
        into.fail(std::current_exception());
    }
}

} // namespace detail

// The tasks of one owner, a member declared last (so it goes first). start() runs a task the owner owns; when
// the scope goes or is cancelled, every request and wait of those tasks ends at once with TaskCancelled, their
// coroutines unwind before the owner's other members go, and their `then` never runs. An error a task ends
// with is logged under lcDetachedTask with the owner's name. UI thread only.
class TaskScope {
public:
    // `owner` names the scope in the log (its class name, read now).
    explicit TaskScope(const QObject* owner);
    explicit TaskScope(QString ownerName = {});
    ~TaskScope();
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    // Calls `make` (which returns a QCoro::Task, and is kept until the task ends) with this scope current and
    // owns the task it starts; `then` runs with its result unless the scope was cancelled first. Nothing starts
    // in a cancelled scope. The scope (and its owner) may go while `make` runs.
    template <typename Make, typename Then>
    void start(Make make, Then then)
    {
        using T = detail::MadeValue<Make>;
        static_assert(std::is_void_v<T> ? std::invocable<Then> : std::invocable<Then, T>);
        if (state_->cancelled) {
            return;
        }
        // Nothing of `this` is read once make() ran: the scope may be gone by then.
        detail::runInScope(std::move(make), state_, std::move(then));
    }

    template <typename Make>
    void start(Make make)
    {
        if constexpr (std::is_void_v<detail::MadeValue<Make>>) {
            start(std::move(make), [] {});
        } else {
            start(std::move(make), [](const detail::MadeValue<Make>&) {});
        }
    }

    // Runs `make`'s task in this scope and awaits it from the caller's: the caller's cancellation ends only its
    // own wait while the task runs on (how a page that may close awaits a write that must finish), and this
    // scope's cancellation reaches the caller as an AwaitedWorkCancelled.
    template <typename Make>
    detail::MadeTask<Make> run(Make make)
    {
        return runIn(state_, std::move(make));
    }
    // The same in the scope of `link` (empty: the application's), as kept from the code that asked for the work.
    template <typename Make>
    static detail::MadeTask<Make> runInScopeOf(const ScopeLink& link, Make make)
    {
        return runIn(link.state_ ? link.state_ : application().state_, std::move(make));
    }

    // Ends every task of the scope now (their coroutines unwind before this returns); it stays cancelled.
    void cancel();
    bool isCancelled() const { return state_->cancelled; }

    // The scope of the whole process, never cancelled before the end of the run: writes that must finish and
    // work shared by several owners.
    static TaskScope& application();

private:
    friend class RestartableScope;

    template <typename Make>
    static detail::MadeTask<Make> runIn(std::shared_ptr<detail::ScopeState> state, Make make);

    std::shared_ptr<detail::ScopeState> state_;
};

template <typename Make>
detail::MadeTask<Make> TaskScope::runIn(std::shared_ptr<detail::ScopeState> state, Make make)
{
    if (state->cancelled) {
        rethrowAsSeenHere(std::make_exception_ptr(TaskCancelled()));
    }
    Completion<detail::MadeValue<Make>> outcome;
    detail::relayInScope(std::move(make), state, outcome);
    if constexpr (std::is_void_v<detail::MadeValue<Make>>) {
        co_await outcome.wait();
    } else {
        detail::MadeValue<Make> value = co_await outcome.wait();
        co_return value;
    }
}

} // namespace merovin
