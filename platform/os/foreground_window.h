#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace merovin::os {

// Which process owns the window in front. Synchronous; UI thread.
class ForegroundWindow {
public:
    virtual ~ForegroundWindow() = default;

    // This process's id; 0 when it cannot be learned.
    virtual std::uint32_t ownProcessId() = 0;
    // The process id of the foreground window; none when no window is in front (or it cannot be told).
    virtual std::optional<std::uint32_t> foregroundProcessId() = 0;

    static std::unique_ptr<ForegroundWindow> createDefault();
};

} // namespace merovin::os
