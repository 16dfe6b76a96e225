#pragma once

#include <string>
#include <vector>

namespace merovin::sandbox {

// Permissions only an account's owner holds, whatever a team member's role or list says.
const std::vector<std::string>& ownerOnlyPermissions();

// Whether a team member with `role` and the explicit `permissions` of its membership may do `permission`:
// the role "owner" may do everything, the preset of a known role and the explicit list the rest, never an
// owner-only permission nor "*".
bool teamMemberMay(const std::string& role, const std::vector<std::string>& permissions, const std::string& permission);

} // namespace merovin::sandbox
