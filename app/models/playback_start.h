#pragma once

#include "app/models/recorded_span.h"

#include <optional>
#include <vector>

namespace merovin {

// Where a playback asked for at `timeMs` begins: `timeMs` without a list; else the first span ending after it
// (its start when later, else `timeMs`); none when nothing is recorded at or after it. Spans in ascending order.
std::optional<qint64> playbackStartFor(qint64 timeMs, const std::optional<std::vector<RecordedSpan>>& spans);

} // namespace merovin
