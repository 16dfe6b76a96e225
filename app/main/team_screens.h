#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The desktop team members page, with the owner's client read once from the signed-in user's state.
QWidget* desktopTeamMembersPage(const RoutePageRequest& request);

} // namespace merovin
