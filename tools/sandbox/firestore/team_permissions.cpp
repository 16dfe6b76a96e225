/*
 * Decides whether a role, with its explicit grants, or a staff login may do a named permission.
 * Two fixed tables feed the decision: the presets by role and the list reserved for owners.
 * teamMemberMay works from grants, so a name found nowhere is refused, whereas deskMay works from
 * refusals, so a name it does not exclude is allowed. Both compare whole permission names, apart
 * from the two prefixes deskMay tests, and both refuse reserved names before anything else can
 * grant them, save for the owner role.
 */
#include "tools/sandbox/firestore/team_permissions.h"

#include <algorithm>
#include <map>
#include <set>

namespace merovin::sandbox {

// The table is built on the first call and shared afterwards; a function-local static is
// initialised once even when several threads arrive together. Callers get a reference that stays
// valid for the rest of the program.
const RolePresets& rolePresets()
{
    static const RolePresets presets = {
        {"admin",
         {"templates.viewAll",
          "files.read",
          "files.write",
          "files.delete",
          "templates.viewAssigned",
          "templates.create",
          "templates.edit",
          "templates.delete",
          "templates.duplicate",
          "passes.viewAll",
          "passes.viewAssigned",
          "passes.create",
          "passes.edit",
          "passes.delete",
          "passes.import",
          "passes.export",
          "analytics.view",
          "analytics.viewOwnLocation",
          "analytics.viewFinance",
          "analytics.export",
          "settings.view",
          "settings.edit",
          "billing.view",
          "users.view",
          "users.create",
          "users.edit",
          "users.delete",
          "users.managePermissions",
          "members.view",
          "members.viewPII",
          "members.enroll",
          "members.edit",
          "members.delete",
          "members.export",
          "scanning.validate",
          "scanning.redeem",
          "scanning.stamp",
          "campaigns.view",
          "campaigns.create",
          "campaigns.edit",
          "campaigns.send",
          "campaigns.delete",
          "campaigns.analytics",
          "locations.view",
          "locations.create",
          "locations.edit",
          "locations.delete",
          "employees.view",
          "employees.create",
          "employees.edit",
          "employees.delete",
          "plans.view",
          "plans.edit",
          "account.self",
          "badges.viewAll",
          "badges.issue",
          "badges.revoke",
          "badges.edit"}},
        {"manager", {"templates.viewAll", "files.read",      "passes.viewAll",
                     "passes.create",     "passes.edit",     "analytics.viewOwnLocation",
                     "settings.view",     "settings.edit",   "members.view",
                     "members.viewPII",   "members.enroll",  "members.edit",
                     "scanning.validate", "scanning.redeem", "scanning.stamp",
                     "campaigns.view",    "campaigns.send",  "locations.view",
                     "employees.view",    "employees.edit",  "plans.view",
                     "account.self",      "badges.viewAll"}},
        {"frontdesk",
         {"passes.viewAll", "passes.create", "analytics.viewOwnLocation", "settings.view", "members.view",
          "members.enroll", "scanning.validate", "scanning.redeem", "scanning.stamp", "account.self"}},
        {"marketing",
         {"templates.viewAll",   "files.read",       "files.write",         "templates.create", "templates.edit",
          "templates.duplicate", "passes.viewAll",   "passes.export",       "analytics.view",   "members.view",
          "members.viewPII",     "members.export",   "campaigns.view",      "campaigns.create", "campaigns.edit",
          "campaigns.send",      "campaigns.delete", "campaigns.analytics", "plans.view",       "account.self"}},
        {"accountant",
         {"billing.view", "billing.export", "analytics.view", "analytics.viewFinance", "plans.view", "account.self"}},
    };
    return presets;
}

// teamMemberMay and deskMay both search this list, so a permission added here is withdrawn from
// each preset, explicit list and desk login at once.
const std::vector<std::string>& ownerOnlyPermissions()
{
    static const std::vector<std::string> permissions = {
        "companies.view",   "companies.viewFiscal",  "companies.edit", "companies.manageCerts",
        "settings.apiKeys", "settings.customDomain", "billing.manage", "users.manageAdmins"};
    return permissions;
}

bool teamMemberMay(const std::string& role, const std::vector<std::string>& permissions, const std::string& permission)
{
    // Must come before the reserved check, or owners would lose the very permissions kept for
    // them. An owner is also granted "*" here.
    if (role == "owner") {
        return true;
    }
    const std::vector<std::string>& reserved = ownerOnlyPermissions();
    // Comes before the preset and the explicit list, so a membership that lists "billing.manage"
    // still gets false. "*" is no wildcard: in an explicit list it matches no other name.
    if (permission == "*" || std::find(reserved.begin(), reserved.end(), permission) != reserved.end()) {
        return false;
    }
    // An unknown role has no preset and falls through to the explicit list. A "frontdesk" member
    // asking for "passes.edit" does not find it in the preset, so the answer depends on that list.
    const auto preset = rolePresets().find(role);
    if (preset != rolePresets().end() && preset->second.count(permission) > 0) {
        return true;
    }
    return std::find(permissions.begin(), permissions.end(), permission) != permissions.end();
}

bool deskMay(const std::string& permission)
{
    const std::vector<std::string>& reserved = ownerOnlyPermissions();
    if (permission == "*" || std::find(reserved.begin(), reserved.end(), permission) != reserved.end()) {
        return false;
    }
    // rfind with position 0 matches at the start of the string alone, which makes it a prefix
    // test. "billing.view" is not in the reserved list but is refused here, while "passes.edit" is
    // allowed.
    return permission.rfind("billing.", 0) != 0 && permission.rfind("users.", 0) != 0;
}

} // namespace merovin::sandbox
