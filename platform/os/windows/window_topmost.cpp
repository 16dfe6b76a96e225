/*
 * Switches a window's topmost state with one SetWindowPos call, whose zero coordinates and size
 * are ignored because of SWP_NOMOVE and SWP_NOSIZE.
 */
#include "platform/os/windows/window_topmost.h"

#include <windows.h>

namespace merovin::os {

void setWindowTopmost(void* windowHandle, bool topmost)
{
    const HWND window = static_cast<HWND>(windowHandle);
    if (window == nullptr || !::IsWindow(window)) {
        return;
    }
    ::SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

} // namespace merovin::os
