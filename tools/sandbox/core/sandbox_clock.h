#pragma once

#include <QtGlobal>
#include <atomic>

namespace merovin::sandbox {

// The sandbox's notion of now: a base time plus an offset that tests move forward (token expiry
// without sleeping). The base is the system clock unless a fixed start is given (unit tests).
class SandboxClock {
public:
    SandboxClock() = default;
    explicit SandboxClock(qint64 fixedStartMs) : fixed_(true), fixedMs_(fixedStartMs) {}

    qint64 nowMs() const;
    void advance(qint64 ms) { offsetMs_ += ms; }

private:
    bool fixed_ = false;
    qint64 fixedMs_ = 0;
    std::atomic<qint64> offsetMs_{0};
};

} // namespace merovin::sandbox
