#include "platform/os/keyboard_injector.h"

#include <windows.h>

#include <array>

namespace merovin::os {

namespace {

class SendInputKeyboardInjector final : public KeyboardInjector {
public:
    bool available() const override { return true; }

    int sendCodeUnit(char16_t unit) override
    {
        std::array<INPUT, 2> records{};
        for (INPUT& record : records) {
            record.type = INPUT_KEYBOARD;
            record.ki.wVk = 0;
            record.ki.wScan = static_cast<WORD>(unit);
        }
        records[0].ki.dwFlags = KEYEVENTF_UNICODE;
        records[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        return send(records);
    }

    int pressEnter() override
    {
        std::array<INPUT, 2> records{};
        for (INPUT& record : records) {
            record.type = INPUT_KEYBOARD;
            record.ki.wVk = VK_RETURN;
        }
        records[1].ki.dwFlags = KEYEVENTF_KEYUP;
        return send(records);
    }

    std::uint32_t lastError() const override { return lastError_; }

private:
    int send(std::array<INPUT, 2>& records)
    {
        const UINT sent = SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
        if (sent < records.size()) {
            lastError_ = GetLastError();
        }
        return static_cast<int>(sent);
    }

    std::uint32_t lastError_ = 0;
};

} // namespace

std::unique_ptr<KeyboardInjector> KeyboardInjector::createDefault()
{
    return std::make_unique<SendInputKeyboardInjector>();
}

} // namespace merovin::os
