#pragma once

#include "platform/os/power_request.h"

#include <set>
#include <string>
#include <vector>

namespace merovin::os {

// Records every call; each step can be made to fail.
class FakePowerRequestApi final : public PowerRequestApi {
public:
    Handle create(const std::string& reason) override;
    bool set(Handle handle) override;
    bool clear(Handle handle) override;
    void close(Handle handle) override;

    Handle nextHandle = 7;
    bool failSet = false;
    bool failClear = false;
    std::vector<std::string> calls; // "create:<reason>", "set:<h>", "clear:<h>", "close:<h>"
    std::set<Handle> open;
};

} // namespace merovin::os
