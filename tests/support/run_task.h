#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>

namespace merovin::test {

// Runs a task to its end on the event loop and returns its value, rethrowing its exception.
// (QCoro::waitFor alone never returns when the task throws.)
template <typename T>
T runTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    std::optional<T> value;
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper());
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(*value);
}

inline void runTask(QCoro::Task<void> task)
{
    std::exception_ptr error;
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
    };
    QCoro::waitFor(wrapper());
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace merovin::test
