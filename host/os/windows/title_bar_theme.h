#pragma once

namespace merovin::host {

// Dark title bar exactly when the user's apps use the dark theme; unchanged when the setting is unreadable.
void applyTitleBarTheme(void* windowHandle);

} // namespace merovin::host
