#include "platform/os/foreground_window.h"

#include <windows.h>

namespace merovin::os {

namespace {

class WindowsForegroundWindow final : public ForegroundWindow {
public:
    std::uint32_t ownProcessId() override { return GetCurrentProcessId(); }

    std::optional<std::uint32_t> foregroundProcessId() override
    {
        HWND window = GetForegroundWindow();
        if (window == nullptr) {
            return std::nullopt;
        }
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        return static_cast<std::uint32_t>(pid);
    }
};

} // namespace

std::unique_ptr<ForegroundWindow> ForegroundWindow::createDefault()
{
    return std::make_unique<WindowsForegroundWindow>();
}

} // namespace merovin::os
