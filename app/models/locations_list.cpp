/*
 * Selects and orders the locations worth a row, comparing each location with the terminals, and
 * adds a catch-all row for terminals without a known place. The catch-all is appended after
 * sorting, so it stays last whatever its name.
 */
#include "app/models/locations_list.h"

#include <algorithm>

namespace merovin {

QSet<QString> locationIds(const std::vector<Location>& locations)
{
    QSet<QString> ids;
    for (const Location& location : locations) {
        ids.insert(location.id);
    }
    return ids;
}

std::vector<Location> locationsToList(const std::vector<Location>& locations, const std::vector<Terminal>& terminals,
                                      const QString& unknownName)
{
    // Built from the full input rather than from the chosen rows, so that known means existing,
    // not listed.
    const QSet<QString> known = locationIds(locations);
    std::vector<Location> rows;
    for (const Location& location : locations) {
        const bool hasDoor = std::any_of(terminals.begin(), terminals.end(),
                                         [&](const Terminal& terminal) { return terminal.locationId == location.id; });
        if (location.hasCameras() || hasDoor) {
            rows.push_back(location);
        }
    }
    // Stable, so locations whose names differ only in case keep their input order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Location& a, const Location& b) { return a.name.toLower() < b.name.toLower(); });
    const bool unplaced = std::any_of(terminals.begin(), terminals.end(),
                                      [&](const Terminal& terminal) { return isDoorAt(terminal, QString(), known); });
    if (unplaced) {
        // The id stays empty, which is how this row differs from one built from a stored location
        // with an id.
        Location unknown;
        unknown.name = unknownName;
        rows.push_back(std::move(unknown));
    }
    return rows;
}

} // namespace merovin
