#pragma once

#include "platform/async/local_zone.h"

#include <QTime>
#include <string>
#include <string_view>

namespace merovin::sandbox {

// A date of the seed relative to the time it is loaded (notation: tools/sandbox/seed/README.md): either an
// instant a number of minutes from now, or a local wall time on a calendar day some days and months from
// today.
struct SeedWhen {
    bool onDay = false;
    qint64 minutes = 0; // instants: negative before now
    int months = 0;     // days: calendar months first (clamped to the month's last day), then days
    int days = 0;
    QTime time{0, 0};

    bool operator==(const SeedWhen&) const = default;
};

// What the seed's relative dates resolve against: the time of loading and the zone of its local days.
struct SeedClock {
    qint64 nowMs = 0;
    LocalZone zone;
};

// Throws std::invalid_argument saying what is wrong with the text.
SeedWhen parseSeedWhen(std::string_view text);
qint64 resolveSeedWhen(const SeedWhen& when, const SeedClock& clock);
// The local date-time with milliseconds and UTC offset, as pass fields hold it ("2026-01-05T10:00:00.000+01:00").
std::string seedLocalText(qint64 epochMs, const LocalZone& zone);

} // namespace merovin::sandbox
