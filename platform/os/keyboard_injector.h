#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace merovin::os {

// Synthetic key presses into the window that has the keyboard focus: SendInput on Windows, the X test
// extension under X11 (unavailable under Wayland). Synchronous; UI thread.
class KeyboardInjector {
public:
    virtual ~KeyboardInjector() = default;

    // Whether this session can be typed into; when not, why (for the trace).
    virtual bool available() const = 0;
    virtual std::string unavailableReason() const { return {}; }
    // Key down and key up of one UTF-16 code unit; how many of the two the system took.
    virtual int sendCodeUnit(char16_t unit) = 0;
    // Key down and key up of Enter; how many of the two the system took.
    virtual int pressEnter() = 0;
    // The system's error code of the last call that took fewer than two.
    virtual std::uint32_t lastError() const = 0;

    // The system's implementation.
    static std::unique_ptr<KeyboardInjector> createDefault();
};

} // namespace merovin::os
