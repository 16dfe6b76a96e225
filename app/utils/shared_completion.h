/*
 * Hands one result to coroutines that may arrive before or after it is known. Early ones queue
 * their handles, complete() or fail() stores the outcome, and finish() resumes them in arrival
 * order; later ones do not suspend at all.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace merovin {

// One outcome (a value or an error) that any number of coroutines await; each resumes when it is set.
// UI thread only.
template <typename T>
class SharedCompletion {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    bool done() const { return done_; }

    void complete(Stored value)
    {
        value_.emplace(std::move(value));
        finish();
    }
    void fail(std::exception_ptr error)
    {
        error_ = std::move(error);
        finish();
    }

    struct Awaiter {
        // Shared ownership keeps the outcome readable in await_resume even when the other holders
        // let go during the wait.
        std::shared_ptr<SharedCompletion> completion;
        bool await_ready() const noexcept { return completion->done_; }
        void await_suspend(std::coroutine_handle<> handle) { completion->waiters_.push_back(handle); }
        T await_resume() const
        {
            if (completion->error_) {
                std::rethrow_exception(completion->error_);
            }
            if constexpr (!std::is_void_v<T>) {
                return *completion->value_;
            }
        }
    };

    // co_await SharedCompletion<T>::wait(shared)
    static Awaiter wait(std::shared_ptr<SharedCompletion> completion) { return Awaiter{std::move(completion)}; }

private:
    void finish()
    {
        done_ = true;
        // The handles move to a local list because a resumed coroutine can run code that reaches
        // this object again; the loop then touches no member.
        auto waiters = std::move(waiters_);
        waiters_.clear();
        for (auto handle : waiters) {
            handle.resume();
        }
    }

    bool done_ = false;
    std::optional<Stored> value_;
    std::exception_ptr error_;
    std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace merovin
