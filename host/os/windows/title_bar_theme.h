#pragma once

namespace merovin::host {

// Dark title bar exactly when the user's apps use the dark theme; unchanged when the setting is unreadable.
void applyTitleBarTheme(void* windowHandle);

// For a window message (a MSG) to the window that reports a change of the system's light or dark setting
// or of its accent colour: re-applies the title bar theme and answers true. Other messages are left alone.
bool reapplyTitleBarThemeOnChange(const void* message, void* windowHandle);

} // namespace merovin::host
