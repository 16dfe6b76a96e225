#pragma once

#include "app/navigation/router/route_table.h"
#include "app/navigation/router/router.h"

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
    // The widget a page on its own goes into, made before it: a page built straight into it is laid out and
    // styled once.
    QWidget* parent = nullptr;
};

using RouteScreenFactory = std::function<QWidget*(const RoutePageRequest& request)>;
// The page builder of each routed screen: the program's screen table (screenFactory), or a test's over it.
using ScreenTable = std::function<RouteScreenFactory(ScreenId screen)>;

// The page of a matched location: the screen's page from `screens`, the inline "data is missing" pages, or
// the kit's empty state naming the screen while it is not built yet.
QWidget* buildRoutePage(const RoutePageRequest& request, const ScreenTable& screens);

// The kit's empty state naming a screen that is not in the program.
QWidget* buildScreenStandIn(ScreenId screen);

// The page for a location that matches no route.
QWidget* buildUnknownRoutePage(const QString& location);

} // namespace merovin
