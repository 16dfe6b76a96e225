/*
 * Carries the current task scope across coroutine suspensions and delivers cancellation to the
 * suspended ones. A thread-local pointer names the scope of the running code;
 * ScopedResumer::suspend() captures it in a ScopeLink and registers an abort with it. Whichever of
 * resume() and cancelNow() comes first moves the stage out of waiting and resumes the handle with
 * the captured scope current again.
 */
#include "platform/async/scope_link.h"

namespace merovin {

namespace {

// Does not own the state: whoever makes a scope current must keep its state alive until the
// CurrentScope goes.
thread_local detail::ScopeState* tCurrent = nullptr;

const char* const kCancelledText = "the task's owner is gone";

} // namespace

const ErrorCode& TaskCancelled::failureCode() const
{
    static const ErrorCode code{"async", "cancelled"};
    return code;
}

const char* TaskCancelled::what() const noexcept
{
    return kCancelledText;
}

AwaitedWorkCancelled::AwaitedWorkCancelled() : Error(TaskCancelled().failureCode(), kCancelledText)
{
}

bool isCancellation(const std::exception_ptr& error)
{
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        return true;
    } catch (const AwaitedWorkCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void rethrowAsSeenHere(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        if (ScopeLink::current().isCancelled()) {
            throw;
        }
        throw AwaitedWorkCancelled();
    }
}

void ScopeRegistration::reset()
{
    if (auto state = state_.lock()) {
        // Erases nothing when cancel() has already taken the abort out to run it.
        state->aborts.erase(id_);
    }
    state_.reset();
    id_ = 0;
}

ScopeLink::ScopeLink(std::shared_ptr<detail::ScopeState> state)
    : state_(state && !state->permanent ? std::move(state) : nullptr)
{
}

ScopeLink ScopeLink::current()
{
    return tCurrent != nullptr ? ScopeLink(tCurrent->shared_from_this()) : ScopeLink();
}

void ScopeLink::throwIfCancelled() const
{
    if (isCancelled()) {
        throw TaskCancelled();
    }
}

ScopeRegistration ScopeLink::onCancel(std::function<void()> abort) const
{
    if (!state_ || state_->cancelled) {
        return {};
    }
    // Ids start at 1, leaving 0 for an empty registration, and they grow, so the map holds aborts
    // in the order they were registered.
    const std::uint64_t id = ++state_->nextId;
    state_->aborts.emplace(id, std::move(abort));
    return ScopeRegistration(state_, id);
}

void ScopeLink::resume(std::coroutine_handle<> handle) const
{
    const CurrentScope current(*this);
    handle.resume();
}

CurrentScope::CurrentScope(const ScopeLink& link) : previous_(tCurrent)
{
    tCurrent = link.state_.get();
}

CurrentScope::~CurrentScope()
{
    tCurrent = previous_;
}

namespace detail {

std::shared_ptr<ScopedResumer> ScopedResumer::suspend(std::coroutine_handle<> handle, std::function<void()> onCancel)
{
    auto resumer = std::make_shared<ScopedResumer>();
    resumer->handle_ = handle;
    resumer->link_ = ScopeLink::current();
    resumer->onCancel_ = std::move(onCancel);
    if (resumer->link_.isCancelled()) {
        resumer->stage_ = Stage::cancelled; // the awaiter does not suspend
        return resumer;
    }
    // Weak, because the scope stores this callback while the resumer holds a link to the scope: a
    // strong pointer would form a cycle.
    std::weak_ptr<ScopedResumer> weak = resumer;
    resumer->registration_ = resumer->link_.onCancel([weak] {
        if (auto self = weak.lock()) {
            self->cancelNow();
        }
    });
    return resumer;
}

bool ScopedResumer::resume()
{
    if (stage_ != Stage::waiting) {
        return false;
    }
    // Set before the coroutine runs, so a second completion or a cancellation arriving meanwhile
    // finds the stage changed and cannot resume the handle twice.
    stage_ = Stage::resumed;
    registration_.reset();
    onCancel_ = nullptr;
    const auto keep = shared_from_this(); // the awaiter holding it goes inside resume
    link_.resume(handle_);
    return true;
}

void ScopedResumer::cancelNow()
{
    if (stage_ != Stage::waiting) {
        return;
    }
    stage_ = Stage::cancelled;
    registration_ = {};
    const auto keep = shared_from_this();
    // Moved out and run before the coroutine resumes; if it calls resume() on this object, the
    // stage check turns that into a no-op.
    if (auto onCancel = std::move(onCancel_)) {
        onCancel();
    }
    link_.resume(handle_);
}

} // namespace detail

} // namespace merovin
