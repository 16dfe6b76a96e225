#pragma once

#include "platform/errors/error.h"

#include <QString>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace merovin {

// Raised into a coroutine whose own task scope was cancelled: at the await it is suspended in, and at every
// await it reaches after that. It is no std::exception, so a catch of errors lets it pass and the coroutine
// unwinds without touching its owner; only a catch (...) stops it.
class TaskCancelled {
public:
    const ErrorCode& failureCode() const;
    const char* what() const noexcept;
};

// What a caller gets when the work it awaits, run in another scope, was cancelled there (that work's owner
// went): an error of the caller's own, handled like any other.
class AwaitedWorkCancelled : public Error {
public:
    AwaitedWorkCancelled();
};

// True when `error` is a TaskCancelled or an AwaitedWorkCancelled.
bool isCancellation(const std::exception_ptr& error);
// `error` as the caller in the current scope sees it: a TaskCancelled of another scope's work becomes an
// AwaitedWorkCancelled; anything else (and a cancellation of the current scope) is rethrown as it is.
[[noreturn]] void rethrowAsSeenHere(const std::exception_ptr& error);

namespace detail {

// What a TaskScope and the awaiters of its tasks share.
struct ScopeState : std::enable_shared_from_this<ScopeState> {
    QString owner;
    bool permanent = false; // the application scope: never cancelled
    bool cancelled = false;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::function<void()>> aborts;
};

} // namespace detail

// Ends a registration made with ScopeLink::onCancel when it goes (or at reset()).
class ScopeRegistration {
public:
    ScopeRegistration() = default;
    ScopeRegistration(std::weak_ptr<detail::ScopeState> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    ScopeRegistration(ScopeRegistration&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0))
    {
    }
    ScopeRegistration& operator=(ScopeRegistration&& other) noexcept
    {
        if (this != &other) {
            reset();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ScopeRegistration(const ScopeRegistration&) = delete;
    ScopeRegistration& operator=(const ScopeRegistration&) = delete;
    ~ScopeRegistration() { reset(); }

    void reset();

private:
    std::weak_ptr<detail::ScopeState> state_;
    std::uint64_t id_ = 0;
};

// The task scope an operation started in, as its awaiter keeps it: empty outside any scope and in the
// application scope. Awaiters resume their coroutine through it, so that later work of the same chain
// belongs to the same scope. UI thread only.
class ScopeLink {
public:
    ScopeLink() = default;
    explicit ScopeLink(std::shared_ptr<detail::ScopeState> state);

    // The scope of the code running now.
    static ScopeLink current();

    bool isEmpty() const { return !state_; }
    bool isCancelled() const { return state_ && state_->cancelled; }
    // Throws TaskCancelled when the scope was cancelled.
    void throwIfCancelled() const;
    // Calls `abort` once when the scope is cancelled, unless the registration went first; nothing for an empty
    // or already cancelled link.
    ScopeRegistration onCancel(std::function<void()> abort) const;
    // Resumes `handle` with this scope current, and restores the previous one after.
    void resume(std::coroutine_handle<> handle) const;

    bool operator==(const ScopeLink& other) const { return state_ == other.state_; }

private:
    friend class CurrentScope;
    friend class TaskScope;

    std::shared_ptr<detail::ScopeState> state_;
};

// Makes a scope current for its own lifetime (an empty link: none, as in the application scope).
class CurrentScope {
public:
    explicit CurrentScope(const ScopeLink& link);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    detail::ScopeState* previous_;
};

namespace detail {

// One suspended coroutine, resumed once: by its operation (resume()) or by the cancellation of the scope it
// suspended in (`onCancel` runs first, then the coroutine resumes with cancelled() true). The awaiter and the
// operation's callbacks share it.
class ScopedResumer : public std::enable_shared_from_this<ScopedResumer> {
public:
    // Comes back cancelled, not waiting, when the current scope is already cancelled: the awaiter must then not
    // suspend.
    static std::shared_ptr<ScopedResumer> suspend(std::coroutine_handle<> handle, std::function<void()> onCancel = {});

    // False (and nothing happens) when the coroutine was already resumed.
    bool resume();
    bool cancelled() const { return stage_ == Stage::cancelled; }
    bool isWaiting() const { return stage_ == Stage::waiting; }

private:
    enum class Stage { waiting, resumed, cancelled };

    void cancelNow();

    std::coroutine_handle<> handle_;
    ScopeLink link_;
    ScopeRegistration registration_;
    std::function<void()> onCancel_;
    Stage stage_ = Stage::waiting;
};

} // namespace detail

} // namespace merovin
