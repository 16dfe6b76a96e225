#include "platform/os/keyboard_injector.h"

#include "platform/os/linux/x11_display.h"

#if MEROVIN_HAVE_XTEST
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace merovin::os {

namespace {

class UnavailableKeyboardInjector final : public KeyboardInjector {
public:
    explicit UnavailableKeyboardInjector(std::string reason) : reason_(std::move(reason)) {}
    bool available() const override { return false; }
    std::string unavailableReason() const override { return reason_; }
    int sendCodeUnit(char16_t) override { return 0; }
    int pressEnter() override { return 0; }
    std::uint32_t lastError() const override { return 0; }

private:
    std::string reason_;
};

#if MEROVIN_HAVE_XTEST
// Types through the X test extension on its own display connection. A character without a key in the
// current map is typed through a spare keycode bound for the moment.
class XTestKeyboardInjector final : public KeyboardInjector {
public:
    explicit XTestKeyboardInjector(Display* display) : display_(display) {}
    ~XTestKeyboardInjector() override { XCloseDisplay(display_); }

    bool available() const override { return true; }

    int sendCodeUnit(char16_t unit) override
    {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            pendingHigh_ = unit;
            return 2;
        }
        char32_t codePoint = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (pendingHigh_ == 0) {
                return 0;
            }
            codePoint = 0x10000 + ((static_cast<char32_t>(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00);
        }
        pendingHigh_ = 0;
        const KeySym sym = (codePoint >= 0x20 && codePoint <= 0x7E) || (codePoint >= 0xA0 && codePoint <= 0xFF)
                               ? static_cast<KeySym>(codePoint)
                               : static_cast<KeySym>(0x01000000 | codePoint);
        return typeKeySym(sym);
    }

    int pressEnter() override { return typeKeySym(XK_Return); }

    std::uint32_t lastError() const override { return lastError_; }

private:
    int typeKeySym(KeySym sym)
    {
        KeyCode code = XKeysymToKeycode(display_, sym);
        bool shift = false;
        bool remapped = false;
        if (code != 0) {
            shift = XkbKeycodeToKeysym(display_, code, 0, 0) != sym && XkbKeycodeToKeysym(display_, code, 0, 1) == sym;
        } else {
            code = spareKeycode();
            if (code == 0) {
                lastError_ = 1;
                return 0;
            }
            KeySym syms[2] = {sym, sym};
            XChangeKeyboardMapping(display_, code, 2, syms, 1);
            XSync(display_, False);
            remapped = true;
        }
        const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
        int sent = 0;
        if (shift) {
            XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
        }
        sent += XTestFakeKeyEvent(display_, code, True, CurrentTime) ? 1 : 0;
        sent += XTestFakeKeyEvent(display_, code, False, CurrentTime) ? 1 : 0;
        if (shift) {
            XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
        }
        XSync(display_, False);
        if (remapped) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(display_, code, 2, none, 1);
            XSync(display_, False);
        }
        if (sent < 2) {
            lastError_ = 2;
        }
        return sent;
    }

    // A keycode that the current map leaves without symbols.
    KeyCode spareKeycode()
    {
        int minCode = 0;
        int maxCode = 0;
        XDisplayKeycodes(display_, &minCode, &maxCode);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
        KeyCode found = 0;
        for (int code = maxCode; code >= minCode && map; --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i) {
                empty = empty && map[(code - minCode) * perCode + i] == NoSymbol;
            }
            if (empty) {
                found = static_cast<KeyCode>(code);
                break;
            }
        }
        if (map) {
            XFree(map);
        }
        return found;
    }

    Display* display_;
    char16_t pendingHigh_ = 0;
    std::uint32_t lastError_ = 0;
};
#endif

} // namespace

std::unique_ptr<KeyboardInjector> KeyboardInjector::createDefault()
{
    if (isWaylandSession()) {
        return std::make_unique<UnavailableKeyboardInjector>(
            "typing into other programs is not possible under Wayland");
    }
#if MEROVIN_HAVE_XTEST
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return std::make_unique<UnavailableKeyboardInjector>("no X display");
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return std::make_unique<UnavailableKeyboardInjector>("the X server has no XTEST extension");
    }
    return std::make_unique<XTestKeyboardInjector>(display);
#else
    return std::make_unique<UnavailableKeyboardInjector>("built without the X test extension");
#endif
}

} // namespace merovin::os
