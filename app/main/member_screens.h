#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The page of the members list.
QWidget* membersPage(const RoutePageRequest& request);
// The desktop page of one member (/members/:memberId).
QWidget* memberDetailsPage(const RoutePageRequest& request);
// Lets openMemberDetails build the compact member page where no opener is above the caller.
void installCompactMemberPage();

} // namespace merovin
