#pragma once

#include "app/models/recorded_span.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace merovin {

// The spans of a recordings answer body, in its order; elements without a date-time `start` and `end` are
// skipped. None when the body is not a JSON object with a `segments` list.
std::optional<std::vector<RecordedSpan>> recordedSpansOf(const QByteArray& body);

} // namespace merovin
