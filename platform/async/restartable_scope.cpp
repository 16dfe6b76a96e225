/*
 * Holds a replaceable TaskScope and ties it to a parent through one cancellation callback. The
 * callback looks up current_ when it fires, so a single registration serves each scope that
 * restart() puts in place.
 */
#include "platform/async/restartable_scope.h"

namespace merovin {

RestartableScope::RestartableScope(TaskScope& parent, QString ownerName)
    : ownerName_(ownerName.isEmpty() ? parent.state_->owner : std::move(ownerName)), parent_(parent.state_),
      current_(std::make_unique<TaskScope>(ownerName_))
{
    follow(parent);
}

RestartableScope::~RestartableScope()
{
    // Unregistered first, so the parent cannot call back into a half-destroyed object.
    parentLink_.reset();
    current_->cancel();
}

void RestartableScope::follow(TaskScope& parent)
{
    if (parent.isCancelled()) {
        current_->cancel();
        return;
    }
    // The application scope is never cancelled: nothing to follow.
    const ScopeLink link(parent.state_);
    parentLink_ = link.onCancel([this] { current_->cancel(); });
}

TaskScope& RestartableScope::restart()
{
    // The old tasks unwind while current_ still holds their scope.
    current_->cancel();
    const std::shared_ptr<detail::ScopeState> parent = parent_.lock();
    auto fresh = std::make_unique<TaskScope>(ownerName_);
    // A parent state that no longer exists counts as cancelled.
    if (!parent || parent->cancelled) {
        fresh->cancel();
    }
    current_ = std::move(fresh);
    return *current_;
}

} // namespace merovin
