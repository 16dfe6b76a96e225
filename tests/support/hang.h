#pragma once

#include <coroutine>
#include <vector>

namespace merovin::test {

// An awaitable that stays suspended until the test releases it: a call that hangs, whose coroutine can
// still be finished before the test's objects go away.
struct Hang {
    static std::vector<std::coroutine_handle<>>& pending()
    {
        static std::vector<std::coroutine_handle<>> handles;
        return handles;
    }
    static void releaseAll()
    {
        while (!pending().empty()) {
            auto handles = std::move(pending());
            pending().clear();
            for (auto handle : handles) {
                handle.resume();
            }
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { pending().push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace merovin::test
