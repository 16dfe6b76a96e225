#pragma once

#include <thread>

namespace merovin::host {

// The worker reading the font list ahead; its end is awaited when it goes, which must be before the toolkit's.
class FontPreload {
public:
    FontPreload() = default;
    explicit FontPreload(std::thread worker) : worker_(std::move(worker)) {}
    FontPreload(FontPreload&&) = default;
    FontPreload& operator=(FontPreload&&) = delete;
    ~FontPreload()
    {
        if (worker_.joinable()) {
            worker_.join();
        }
    }

private:
    std::thread worker_;
};

// Starts reading the system's font configuration and the font list on a worker thread, so that the first text
// laid out on the UI thread finds them read; nothing where the toolkit does not use fontconfig.
[[nodiscard]] FontPreload preloadFontConfiguration();

} // namespace merovin::host
