#pragma once

namespace merovin {

// Registers the icons of the membership plans page and its sheets (once).
void ensureMembershipPlanResources();

} // namespace merovin
