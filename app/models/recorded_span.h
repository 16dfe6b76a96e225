#pragma once

#include <QString>
#include <QtGlobal>

namespace merovin {

// One stretch of footage the gateway holds: its start and end, in milliseconds since the epoch.
struct RecordedSpan {
    qint64 startMs = 0;
    qint64 endMs = 0;

    bool operator==(const RecordedSpan&) const = default;
    // "RecordedSpan(<start>, <end>)", both in UTC ISO form.
    QString text() const;
};

} // namespace merovin
