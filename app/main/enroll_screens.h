#pragma once

#include "app/main/route_pages.h"
#include "app/screens/enroll/enroll_hub_services.h"

namespace merovin {

class AppContext;

// What the sign-up hub uses, from the holders, clients and signed-in person of `context`.
EnrollHubServices enrollHubServices(AppContext& context);

// The page of /enroll.
QWidget* desktopEnrollPage(const RoutePageRequest& request);

} // namespace merovin
