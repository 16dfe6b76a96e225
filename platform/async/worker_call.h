#pragma once

#include "platform/async/callback_awaitable.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace merovin {

// Runs `work` on `pool` (the global pool when null) and resumes the caller on the application's thread with its
// result, or rethrows what it threw. `work` runs whether or not the caller still waits, so it holds nothing the
// caller may destroy meanwhile.
template <typename T>
QCoro::Task<T> onWorker(std::function<T()> work, QThreadPool* pool = nullptr)
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Outcome = std::variant<Value, std::exception_ptr>;
    QThreadPool* runner = pool != nullptr ? pool : QThreadPool::globalInstance();
    CallbackAwaitable<Outcome> running([runner, work = std::move(work)](std::function<void(Outcome)> report) {
        runner->start([work, report = std::move(report)] {
            Outcome outcome;
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                } else {
                    outcome = work();
                }
            } catch (...) {
                outcome = std::current_exception();
            }
            if (QCoreApplication* application = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    application, [report, outcome] { report(outcome); }, Qt::QueuedConnection);
            }
        });
    });
    Outcome outcome = co_await running;
    if (auto* failure = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*failure);
    }
    if constexpr (!std::is_void_v<T>) {
        T value = std::move(std::get<Value>(outcome));
        co_return value;
    }
}

} // namespace merovin
