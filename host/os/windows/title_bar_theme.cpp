/*
 * Reads the user's light or dark setting for apps from the registry and hands it to the window
 * manager as the title bar's dark mode attribute. Window messages are filtered down to those that
 * announce a colour change, and the registry is then read afresh, so no theme is remembered
 * between calls.
 */
#include "host/os/windows/title_bar_theme.h"

#include <windows.h>

#include <dwmapi.h>

#include <cwchar>

namespace merovin::host {

namespace {

constexpr DWORD kImmersiveDarkModeAttribute = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE

// The light/dark switch arrives as a setting change named "ImmersiveColorSet".
bool isColourSchemeChange(const MSG& message)
{
    if (message.message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        return true;
    }
    const auto* setting = reinterpret_cast<const wchar_t*>(message.lParam);
    // lParam is a text pointer only for some messages, so the message number is compared before
    // the text is read.
    return message.message == WM_SETTINGCHANGE && setting != nullptr && std::wcscmp(setting, L"ImmersiveColorSet") == 0;
}

} // namespace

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
    // The setting is 1 for light and 0 for dark, so 0 gives TRUE.
    const BOOL dark = lightTheme == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(static_cast<HWND>(windowHandle), kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}

bool reapplyTitleBarThemeOnChange(const void* message, void* windowHandle)
{
    const auto* msg = static_cast<const MSG*>(message);
    if (msg == nullptr || windowHandle == nullptr || msg->hwnd != static_cast<HWND>(windowHandle) ||
        !isColourSchemeChange(*msg)) {
        return false;
    }
    applyTitleBarTheme(windowHandle);
    return true;
}

} // namespace merovin::host
