#pragma once

#include "app/main/router/route_table.h"
#include "app/main/router/router.h"

#include <QWidget>
#include <functional>

namespace merovin {

class AppContext;
class MainShell;

struct RoutePageRequest {
    RouteMatch match;
    QString location;
    NavigationExtra extra;
    AppContext* context = nullptr;
    // The shell the page goes into; none for a page on its own.
    MainShell* shell = nullptr;
};

using RouteScreenFactory = std::function<QWidget*(const RoutePageRequest& request)>;

// Puts a screen's page builder in place of its stand-in (by the screen name of the route table).
void registerRouteScreen(const QString& screen, RouteScreenFactory factory);

// The page of a matched location: the registered screen, the inline "data is missing" pages, or the
// kit's empty state naming the screen while the screen is not in the program.
QWidget* buildRoutePage(const RoutePageRequest& request);

// The kit's empty state naming a screen that is not in the program.
QWidget* buildScreenStandIn(const QString& screen);

// The page for a location that matches no route.
QWidget* buildUnknownRoutePage(const QString& location);

} // namespace merovin
