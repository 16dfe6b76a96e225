/*
 * Finds the playback position for a scan by narrowing from event to location to entry-door camera,
 * giving up as soon as a step finds nothing.
 */
#include "app/models/entry_footage.h"

#include <algorithm>

namespace merovin {

std::optional<EntryFootage> EntryFootage::of(const ScanEvent& event, const std::vector<Location>& locations,
                                             qint64 nowMs)
{
    if (!event.locationId || event.locationId->isEmpty()) {
        return std::nullopt;
    }
    const auto location = std::find_if(locations.begin(), locations.end(),
                                       [&](const Location& candidate) { return candidate.id == *event.locationId; });
    if (location == locations.end() || !location->hasCameras()) {
        return std::nullopt;
    }
    const std::vector<CameraStream>& streams = location->cameras->streams;
    const auto door =
        std::find_if(streams.begin(), streams.end(), [](const CameraStream& stream) { return stream.coversEntryDoor; });
    // A scan exactly 30 days old still counts, and so does one stamped later than nowMs, whose age
    // is negative.
    if (door == streams.end() || nowMs - event.scanTime > kMaxAgeMs) {
        return std::nullopt;
    }
    // The camera index is its offset in streams, so it holds only for that order of the list.
    return EntryFootage{*location, static_cast<int>(door - streams.begin()), event.scanTime - kLeadMs};
}

} // namespace merovin
