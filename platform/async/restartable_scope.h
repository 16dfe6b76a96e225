#pragma once

#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"

#include <QString>
#include <memory>

namespace merovin {

// A child of an owner's TaskScope that can start over: restart() cancels every task started in it so far and
// hands out a fresh scope for the next, so a superseded load ends at its wait and its `then` never runs (no
// generation counter). The parent's cancellation ends the child's tasks too, and the child then stays
// cancelled. Declare it after its parent. UI thread only.
class RestartableScope {
public:
    explicit RestartableScope(TaskScope& parent, QString ownerName = {});
    ~RestartableScope();
    RestartableScope(const RestartableScope&) = delete;
    RestartableScope& operator=(const RestartableScope&) = delete;

    // Ends the tasks of the current child scope and returns a new one (a cancelled one once the parent is).
    TaskScope& restart();
    // The current child scope.
    TaskScope& current() { return *current_; }
    // Ends the tasks of the current child scope; the next restart() starts a fresh one.
    void cancel() { current_->cancel(); }

private:
    void follow(TaskScope& parent);

    QString ownerName_;
    std::weak_ptr<detail::ScopeState> parent_;
    std::unique_ptr<TaskScope> current_;
    ScopeRegistration parentLink_;
};

} // namespace merovin
