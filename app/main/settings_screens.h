#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The pages of the onboarding screen, the settings page and the desktop account page; each reads the run's
// holders from the route's context when it is built.
QWidget* onboardingPage(const RoutePageRequest& request);
QWidget* settingsPage(const RoutePageRequest& request);
QWidget* messagePreferencesPage(const RoutePageRequest& request);
QWidget* desktopAccountPage(const RoutePageRequest& request);

} // namespace merovin
