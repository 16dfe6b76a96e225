/*
 * Owns the cancellation state that one owner's tasks share and carries out the cancellation. Tasks
 * hold that state by shared pointer, so they can still read its flag after the TaskScope is gone.
 * cancel() raises the flag, then runs the registered aborts, which resume suspended coroutines so
 * that they unwind.
 */
#include "platform/async/task_scope.h"

#include <QMetaObject>

Q_LOGGING_CATEGORY(lcDetachedTask, "merovin.async")

namespace merovin {

namespace detail {

void logDetachedFailure(const QString& owner, std::exception_ptr error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("unknown exception");
    }
    qCWarning(lcDetachedTask).noquote() << owner + QStringLiteral(": a detached task failed: ") + text;
}

} // namespace detail

TaskScope::TaskScope(const QObject* owner)
    : TaskScope(owner != nullptr ? QString::fromLatin1(owner->metaObject()->className()) : QString())
{
}

TaskScope::TaskScope(QString ownerName) : state_(std::make_shared<detail::ScopeState>())
{
    state_->owner = std::move(ownerName);
}

TaskScope::~TaskScope()
{
    cancel();
}

void TaskScope::cancel()
{
    // A local copy, because an abort may resume code that destroys this TaskScope while the loop
    // still needs the state.
    const std::shared_ptr<detail::ScopeState> state = state_;
    if (state->permanent) {
        return;
    }
    // Raised before the aborts run: onCancel() then refuses new registrations, so the loop comes
    // to an end.
    state->cancelled = true;
    // One at a time: an abort may end other registrations, which then never run.
    while (!state->aborts.empty()) {
        auto first = state->aborts.begin();
        std::function<void()> abort = std::move(first->second);
        state->aborts.erase(first);
        abort();
    }
}

TaskScope& TaskScope::application()
{
    // Never destroyed: it outlives every task of the run.
    static TaskScope* scope = [] {
        auto* made = new TaskScope(QStringLiteral("Application"));
        // Makes cancel() return early and ScopeLink treat this scope as none.
        made->state_->permanent = true;
        return made;
    }();
    return *scope;
}

} // namespace merovin
