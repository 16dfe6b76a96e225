#pragma once

// Qt-free topmost switch for a native window.
namespace merovin::os {

// Puts the window above all others (or back among the normal ones, at their top) in place: it is not
// moved, sized, shown or activated. An invalid handle is ignored.
void setWindowTopmost(void* windowHandle, bool topmost);

} // namespace merovin::os
