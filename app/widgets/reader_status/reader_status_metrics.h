#pragma once

#include <QMargins>

namespace merovin {

// Sizes of the reader status views.
struct ReaderStatusMetrics {
    QMargins noticeMargins{16, 12, 16, 0}; // around the configuration notice above the shell's body
};
inline constexpr ReaderStatusMetrics kReaderStatusMetrics{};

} // namespace merovin
