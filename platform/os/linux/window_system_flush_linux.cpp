#include "platform/os/window_system_flush.h"

#include <QGuiApplication>

#ifdef MEROVIN_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace merovin {

void flushWindowSystemRequests()
{
#ifdef MEROVIN_HAVE_XCB
    // Under X11 the toolkit sends its requests when its event loop turns or an answer is awaited. Platforms
    // other than X11 may answer for the interface without a connection.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr) {
        xcb_flush(connection);
    }
#endif
}

} // namespace merovin
