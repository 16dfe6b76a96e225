#pragma once

#include "app/models/location.h"
#include "app/models/scan_event.h"

#include <optional>
#include <vector>

namespace merovin {

// The camera footage of one entry: the event's location, the position of its first entry-door camera among
// the location's streams and where the playback starts (5 s before the scan).
struct EntryFootage {
    Location location;
    int cameraIndex = 0;
    qint64 startMs = 0;

    static constexpr qint64 kLeadMs = 5000;
    static constexpr qint64 kMaxAgeMs = 30LL * 24 * 60 * 60 * 1000;

    // None unless the event's location has cameras with an entry-door one and the scan is at most 30 days
    // before `nowMs`.
    static std::optional<EntryFootage> of(const ScanEvent& event, const std::vector<Location>& locations, qint64 nowMs);
};

} // namespace merovin
