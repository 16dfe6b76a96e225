#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The page of the account's locations.
QWidget* locationsPage(const RoutePageRequest& request);
// The desktop doors page: the compact locations tab.
QWidget* desktopLocationsPage(const RoutePageRequest& request);

} // namespace merovin
