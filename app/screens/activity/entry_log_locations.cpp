/*
 * Reduces full location records to the id, trimmed name and camera flag that the entry log works
 * with.
 */
#include "app/screens/activity/entry_log_locations.h"

namespace merovin {

QList<EntryLogLocation> entryLogLocationsOf(const std::vector<Location>& locations)
{
    QList<EntryLogLocation> choices;
    for (const Location& location : locations) {
        if (location.id.isEmpty()) {
            continue;
        }
        // A location without camera data counts as having no entry door.
        const bool entryDoor = location.cameras && !location.cameras->entryDoorCameras().empty();
        choices.append({location.id, location.name.trimmed(), entryDoor});
    }
    return choices;
}

} // namespace merovin
