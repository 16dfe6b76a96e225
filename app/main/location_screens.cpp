#include "app/main/location_screens.h"

#include "app/main/context/app_context.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/locations/locations_screen.h"
#include "app/screens/locations/locations_tab.h"

namespace merovin {

QWidget* locationsPage(const RoutePageRequest& request)
{
    auto* locations = request.context != nullptr
                          ? request.context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))
                          : nullptr;
    if (locations == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new LocationsScreen(locations);
}

QWidget* desktopLocationsPage(const RoutePageRequest& request)
{
    auto* locations = request.context != nullptr
                          ? request.context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))
                          : nullptr;
    auto* terminals = request.context != nullptr
                          ? request.context->holderAs<TerminalsProvider>(QStringLiteral("TerminalsProvider"))
                          : nullptr;
    if (locations == nullptr || terminals == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new DesktopLocationsScreen(locations, terminals);
}

} // namespace merovin
