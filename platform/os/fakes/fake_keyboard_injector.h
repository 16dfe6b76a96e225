#pragma once

#include "platform/os/keyboard_injector.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace merovin::os {

// Records the typed units; "\n" stands for Enter. dropUnit makes one unit count as not taken.
class FakeKeyboardInjector final : public KeyboardInjector {
public:
    bool available() const override { return isAvailable; }
    int sendCodeUnit(char16_t unit) override
    {
        if (beforeUnit) {
            beforeUnit(unit);
        }
        if (dropUnit && *dropUnit == unit) {
            return 0;
        }
        typed.push_back(unit);
        return 2;
    }
    int pressEnter() override
    {
        typed.push_back(u'\n');
        ++enters;
        return 2;
    }
    std::uint32_t lastError() const override { return 5; }

    bool isAvailable = true;
    std::u16string typed;
    int enters = 0;
    std::optional<char16_t> dropUnit;
    std::function<void(char16_t)> beforeUnit;
};

} // namespace merovin::os
