#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace merovin::camera_gateway {

struct PlannedSpan {
    qint64 startMs;
    qint64 endMs;
};

// What the stand-in has "recorded": for every stream, 50 minutes of each hour of the last 31 days up to
// `nowMs` (the ten minutes after each full hour missing), clipped to [from, to], ascending.
std::vector<PlannedSpan> recordedSpans(const QString& streamId, qint64 fromMs, qint64 toMs, qint64 nowMs);

} // namespace merovin::camera_gateway
