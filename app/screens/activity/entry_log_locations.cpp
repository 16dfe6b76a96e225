#include "app/screens/activity/entry_log_locations.h"

namespace merovin {

QList<EntryLogLocation> entryLogLocationsOf(const std::vector<Location>& locations)
{
    QList<EntryLogLocation> choices;
    for (const Location& location : locations) {
        if (location.id.isEmpty()) {
            continue;
        }
        // Footage comes with the camera player; until then no location offers it.
        choices.append({location.id, location.name.trimmed(), false});
    }
    return choices;
}

} // namespace merovin
