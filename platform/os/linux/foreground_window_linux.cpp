#include "platform/os/foreground_window.h"

#include "platform/os/linux/x11_display.h"

#include <unistd.h>

#if MEROVIN_HAVE_XTEST
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace merovin::os {

namespace {

// Under X11 the window named by the root's _NET_ACTIVE_WINDOW and its _NET_WM_PID; elsewhere no answer,
// which the wedge never reaches because typing is unavailable there.
class LinuxForegroundWindow final : public ForegroundWindow {
public:
    LinuxForegroundWindow()
    {
#if MEROVIN_HAVE_XTEST
        if (!isWaylandSession()) {
            display_ = XOpenDisplay(nullptr);
        }
#endif
    }
    ~LinuxForegroundWindow() override
    {
#if MEROVIN_HAVE_XTEST
        if (display_) {
            XCloseDisplay(display_);
        }
#endif
    }

    std::uint32_t ownProcessId() override
    {
        return static_cast<std::uint32_t>(getpid());
    }

    std::optional<std::uint32_t> foregroundProcessId() override
    {
#if MEROVIN_HAVE_XTEST
        if (!display_) {
            return std::nullopt;
        }
        const auto window = windowProperty(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (!window || *window == 0) {
            return std::nullopt;
        }
        const auto pid = windowProperty(static_cast<Window>(*window), "_NET_WM_PID", XA_CARDINAL);
        return pid ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*pid)) : std::nullopt;
#else
        return std::nullopt;
#endif
    }

private:
#if MEROVIN_HAVE_XTEST
    std::optional<unsigned long> windowProperty(Window window, const char* name, Atom type)
    {
        const Atom property = XInternAtom(display_, name, True);
        if (property == None) {
            return std::nullopt;
        }
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(display_, window, property, 0, 1, False, type, &actualType, &format,
                                              &count, &after, &data);
        std::optional<unsigned long> value;
        if (status == Success && data && count == 1 && format == 32) {
            value = *reinterpret_cast<unsigned long*>(data);
        }
        if (data) {
            XFree(data);
        }
        return value;
    }

    Display* display_ = nullptr;
#endif
};

} // namespace

std::unique_ptr<ForegroundWindow> ForegroundWindow::createDefault()
{
    return std::make_unique<LinuxForegroundWindow>();
}

} // namespace merovin::os
