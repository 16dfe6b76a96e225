#pragma once

#include "platform/os/foreground_window.h"

namespace merovin::os {

// A settable foreground: own id and the id of the window in front (none: no window).
class FakeForegroundWindow final : public ForegroundWindow {
public:
    std::uint32_t ownProcessId() override
    {
        ++ownQueries;
        return ownId;
    }
    std::optional<std::uint32_t> foregroundProcessId() override { return frontId; }

    std::uint32_t ownId = 1000;
    std::optional<std::uint32_t> frontId = 2000;
    int ownQueries = 0;
};

} // namespace merovin::os
