#include "host/os/windows/title_bar_theme.h"

#include <windows.h>
#include <dwmapi.h>

namespace merovin::host {

namespace {
constexpr DWORD kImmersiveDarkModeAttribute = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE
}

void applyTitleBarTheme(void* windowHandle)
{
    DWORD lightTheme = 1;
    DWORD size = sizeof(lightTheme);
    const LSTATUS status =
        ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                       L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS) {
        return;
    }
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(static_cast<HWND>(windowHandle), kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}

} // namespace merovin::host
