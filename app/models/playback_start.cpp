/*
 * Finds where playback can begin by scanning the recorded spans in order.
 */
#include "app/models/playback_start.h"

#include <algorithm>

namespace merovin {

std::optional<qint64> playbackStartFor(qint64 timeMs, const std::optional<std::vector<RecordedSpan>>& spans)
{
    if (!spans) {
        return timeMs;
    }
    for (const RecordedSpan& span : *spans) {
        // For 500, a span 100-500 is passed over and 700-900 gives 700.
        if (span.endMs > timeMs) {
            return std::max(span.startMs, timeMs);
        }
    }
    return std::nullopt;
}

} // namespace merovin
