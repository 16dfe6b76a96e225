#include "platform/os/linux/x11_display.h"

#include <QGuiApplication>

#include <cstdlib>

namespace merovin::os {

bool isWaylandSession()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QStringLiteral("wayland"))) {
        return true;
    }
    if (platform == QStringLiteral("xcb")) {
        return false;
    }
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return std::getenv("WAYLAND_DISPLAY") != nullptr && (session == nullptr || std::string(session) == "wayland");
}

} // namespace merovin::os
