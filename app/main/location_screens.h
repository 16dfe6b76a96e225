#pragma once

#include "app/main/route_pages.h"
#include "app/providers/cameras/camera_session.h"

namespace merovin {

// The session the cameras of the request's run are reached with, asked at each load: the signed-in person's
// token service, the run's plain HTTP client and clock.
CameraSessionSource cameraSessionsOf(const RoutePageRequest& request);
// The page of the account's locations.
QWidget* locationsPage(const RoutePageRequest& request);
// The desktop doors page: the compact locations tab.
QWidget* desktopLocationsPage(const RoutePageRequest& request);

} // namespace merovin
