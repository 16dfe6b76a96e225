#pragma once

#include <thread>

namespace merovin::host {

// A worker thread whose end is awaited when the holder goes, or earlier with wait().
class JoinedWorker {
public:
    JoinedWorker() = default;
    explicit JoinedWorker(std::thread worker) : worker_(std::move(worker)) {}
    JoinedWorker(JoinedWorker&&) = default;
    JoinedWorker& operator=(JoinedWorker&&) = delete;
    ~JoinedWorker() { wait(); }

    void wait()
    {
        if (worker_.joinable()) {
            worker_.join();
        }
    }

private:
    std::thread worker_;
};

} // namespace merovin::host
