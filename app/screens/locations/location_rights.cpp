/*
 * Asks the given test about each named permission and gathers the answers into one set of rights.
 */
#include "app/screens/locations/location_rights.h"

namespace merovin {

LocationRights locationRightsOf(const std::function<bool(const QString& permission)>& permitted)
{
    if (!permitted) {
        return {};
    }
    LocationRights rights;
    rights.add = permitted(QStringLiteral("locations.create"));
    rights.edit = permitted(QStringLiteral("locations.edit"));
    rights.remove = permitted(QStringLiteral("locations.delete"));
    rights.openDoors = permitted(QStringLiteral("locations.view"));
    // Doors have no permission of their own here: who may edit locations may manage them.
    rights.manageDoors = rights.edit;
    return rights;
}

} // namespace merovin
