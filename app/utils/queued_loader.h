#pragma once

#include "platform/async/completion.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <exception>
#include <functional>
#include <optional>

namespace merovin {

// Runs an asynchronous load at most once at a time; calls made during a run fold into one follow-up run.
// Every caller of one drain completes with it, and a failing run reaches all of them. The runs are the loader's
// own: when it goes, the running one ends and its callers get TaskCancelled. UI thread only.
class QueuedLoader {
public:
    using Load = std::function<QCoro::Task<>()>;

    explicit QueuedLoader(Load load);
    QueuedLoader(const QueuedLoader&) = delete;
    QueuedLoader& operator=(const QueuedLoader&) = delete;

    // Completes when the loads triggered so far are done.
    QCoro::Task<> call();

    bool isRunning() const { return drain_.has_value(); }

private:
    using Drain = Completion<void>;

    QCoro::Task<> runDrain(Drain drain);
    // Clears the current drain if it is `drain` and completes it, or fails it with `failure`.
    void end(Drain drain, const std::exception_ptr& failure);

    Load load_;
    std::optional<Drain> drain_;
    bool followUp_ = false;
    TaskScope scope_{QStringLiteral("QueuedLoader")};
};

} // namespace merovin
