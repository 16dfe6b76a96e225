#pragma once

#include <optional>

namespace merovin {

// The answer of loading a wrapped long-term key: whether the tool took it, and whether it wrote it into
// the reader's secure element (none when the tool did not say).
struct LtpkSetResult {
    bool ok = false;
    std::optional<bool> nvmWrite;
};

} // namespace merovin
