#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace merovin::sandbox {

// The permissions each team role's preset grants, by role name ("owner" is no preset: it may do everything).
using RolePresets = std::map<std::string, std::set<std::string>>;
const RolePresets& rolePresets();

// Permissions only an account's owner holds, whatever a team member's role or list says.
const std::vector<std::string>& ownerOnlyPermissions();

// Whether a team member with `role` and the explicit `permissions` of its membership may do `permission`:
// the role "owner" may do everything, the preset of a known role and the explicit list the rest, never an
// owner-only permission nor "*".
bool teamMemberMay(const std::string& role, const std::vector<std::string>& permissions, const std::string& permission);

// Whether a staff login, which works at the desk in its employer's owner mode, may do `permission`: the
// desk's work, never what stays the owner's own (the owner-only permissions, billing and invoices, the team).
bool deskMay(const std::string& permission);

} // namespace merovin::sandbox
