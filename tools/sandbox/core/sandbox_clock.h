#pragma once

#include <QtGlobal>
#include <atomic>

namespace merovin::sandbox {

// The sandbox's notion of now: a base time plus an offset that tests move forward (token expiry
// without sleeping). The base is the system clock unless a fixed start is given (unit tests).
class SandboxClock {
public:
    SandboxClock() = default;
    explicit SandboxClock(qint64 fixedStartMs) : m_fixed(true), m_fixedMs(fixedStartMs) {}

    qint64 nowMs() const;
    void advance(qint64 ms) { m_offsetMs += ms; }

private:
    bool m_fixed = false;
    qint64 m_fixedMs = 0;
    std::atomic<qint64> m_offsetMs{0};
};

} // namespace merovin::sandbox
