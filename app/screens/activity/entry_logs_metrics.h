#pragma once

#include <QtGlobal>

namespace merovin {

// Sizes (pixels) and timings of the entry log page.
struct EntryLogsMetrics {
    int maxWidth = 880;
    int loader = 72;
    int badgeColumn = 44; // the 40 px badge and its platform mark's overhang
    int memberFlex = 4;
    int locationFlex = 3;
    int timeFlex = 1;
    int timeColumn = 140;
    int footageColumn = 40;
    qint64 midnightDelayMs = 1000;
};
inline constexpr EntryLogsMetrics kEntryLogsMetrics{};

} // namespace merovin
