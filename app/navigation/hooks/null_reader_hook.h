#pragma once

#include "app/navigation/hooks/reader_hook.h"

namespace merovin {

// No reader, no reads (tests that leave the reader out).
class NullReaderHook final : public ReaderHook {
public:
    using ReaderHook::ReaderHook;
    void setContext(QWidget*) override {}
    void startReadLoop(CardReadCallback callback) override { callback_ = std::move(callback); }
    bool isConnected() const override { return false; }
    void noteWindowRaisedByApp() override {}
    void onWindowFocused() override {}
    void onWindowBlurred() override {}

private:
    CardReadCallback callback_;
};

} // namespace merovin
