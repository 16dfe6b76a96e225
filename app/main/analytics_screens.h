#pragma once

#include "app/main/route_pages.h"
#include "app/screens/analytics/analytics_screen_services.h"

namespace merovin {

class AppContext;

// What the analytics screens reach through the context: a new service for the signed-in user's REST client
// at every load (none without one), the shared range preference (written in the application's scope), the
// local zone.
AnalyticsScreenServices analyticsScreenServices(AppContext* context);

// The desktop analytics page.
QWidget* desktopAnalyticsPage(const RoutePageRequest& request);

} // namespace merovin
