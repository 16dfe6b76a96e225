/*
 * Maps a write on a business collection to the permissions of which any one suffices. A fixed
 * table gives separate lists for create, update and remove, and a collection without a row falls
 * back to "settings.edit". writePermissions picks the list from which of the before and after
 * states exist, with a special case for passes, while updatePermissions always answers the update
 * list.
 */
#include "tools/sandbox/firestore/write_permissions.h"

#include <array>
#include <set>
#include <string_view>

namespace merovin::sandbox {

namespace {

using List = std::vector<std::string>;

// One row per collection; each list holds alternatives, not requirements that add up.
struct CollectionPermissions {
    std::string_view collection;
    List create;
    List update;
    List remove;
};

const std::array<CollectionPermissions, 8>& table()
{
    static const std::array<CollectionPermissions, 8> rows{{
        {"members", {"members.enroll"}, {"members.edit"}, {"members.delete"}},
        {"passes", {"passes.create"}, {"passes.edit"}, {"passes.delete"}},
        {"membership_plans", {"plans.edit"}, {"plans.edit"}, {"plans.edit"}},
        {"templates", {"templates.create"}, {"templates.edit"}, {"templates.delete"}},
        // The template designer saves the location of the template it creates.
        {"locations", {"locations.create", "templates.create"}, {"locations.edit"}, {"locations.delete"}},
        {"campaigns", {"campaigns.create"}, {"campaigns.edit"}, {"campaigns.delete"}},
        {"scan_events",
         {"scanning.validate", "scanning.stamp", "scanning.redeem"},
         {"scanning.validate", "scanning.stamp", "scanning.redeem"},
         {"members.delete"}},
        // Check-in and check-out: at a tap of a staff pass, or from the staff pages.
        {"employee_sessions",
         {"scanning.validate", "employees.edit"},
         {"scanning.validate", "employees.edit"},
         {"employees.delete"}},
    }};
    return rows;
}

// A scan stamps the pass it admits with these alone.
bool onlyScanStamp(const firestore::Map& before, const firestore::Map& after)
{
    static const std::set<std::string_view> stamp{"lastScanned", "scanCount"};
    // Finds added or changed fields; the second loop finds removed ones, which this pass over
    // `after` cannot see. Raising scanCount from 3 to 4 passes, while changing any other field as
    // well fails. Two equal maps pass too.
    for (const auto& entry : after) {
        const firestore::Value* old = before.find(entry.key);
        if ((!old || !(*old == entry.value)) && stamp.count(entry.key) == 0) {
            return false;
        }
    }
    for (const auto& entry : before) {
        if (!after.contains(entry.key) && stamp.count(entry.key) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> writePermissions(const std::string& collection, const firestore::Map* before,
                                          const firestore::Map* after)
{
    // Tested before the table, whose update row for passes asks for "passes.edit" alone. This is
    // what lets someone with "scanning.validate" record a scan without the right to edit passes.
    if (collection == "passes" && before && after && onlyScanStamp(*before, *after)) {
        return {"scanning.validate", "passes.edit"};
    }
    for (const CollectionPermissions& row : table()) {
        if (row.collection == collection) {
            // A missing `before` is tested first and means create; then a missing `after` means
            // remove; with both present it is an update.
            return !before ? row.create : !after ? row.remove : row.update;
        }
    }
    // Any other business document is a setting of the account.
    return {"settings.edit"};
}

std::vector<std::string> updatePermissions(const std::string& collection)
{
    for (const CollectionPermissions& row : table()) {
        if (row.collection == collection) {
            return row.update;
        }
    }
    return {"settings.edit"};
}

} // namespace merovin::sandbox
