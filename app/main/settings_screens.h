#pragma once

namespace merovin {

// Puts the onboarding screen, the settings page and the desktop account page on their routes; each reads
// the run's holders from the route's context when it is built.
void registerAccountAndSettingsRoutes();

} // namespace merovin
