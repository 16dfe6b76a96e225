#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace merovin::os {

// A request that keeps the system awake while it is set: a Windows power request of the system-required
// kind, a logind sleep inhibitor on Linux. Handles 0 and -1 are invalid. Synchronous; UI thread.
class PowerRequestApi {
public:
    using Handle = std::intptr_t;

    virtual ~PowerRequestApi() = default;
    // A new request with the reason text (UTF-8); 0 or -1 when it cannot be made.
    virtual Handle create(const std::string& reason) = 0;
    // Sets / clears the system-required request; true when the call succeeded.
    virtual bool set(Handle handle) = 0;
    virtual bool clear(Handle handle) = 0;
    virtual void close(Handle handle) = 0;

    // The system's implementation.
    static std::unique_ptr<PowerRequestApi> createDefault();
};

} // namespace merovin::os
