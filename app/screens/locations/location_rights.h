#pragma once

#include <QString>
#include <functional>

namespace merovin {

// What the signed-in person may do with the account's locations and their doors.
struct LocationRights {
    bool add = true;
    bool edit = true;
    bool remove = true;
    bool openDoors = true;
    // Register, edit and remove door terminals.
    bool manageDoors = true;
    bool operator==(const LocationRights&) const = default;
};

// From the role test of the session (true outside a team member's session); none grants everything.
LocationRights locationRightsOf(const std::function<bool(const QString& permission)>& permitted);

} // namespace merovin
