#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace merovin {

// Where a route's page is shown: on its own in the root navigator, or inside the main shell.
enum class RouteHost { root, shell };

// One row of the route table: a path pattern with `:name` parameters and the screen's name.
struct RouteEntry {
    QString pattern;
    QString screen;
    RouteHost host = RouteHost::shell;
    // Set for an older address that only forwards to another location.
    std::optional<QString> redirectTo;
};

// A location matched against the table: the entry and the path parameters.
struct RouteMatch {
    const RouteEntry* entry = nullptr;
    std::map<QString, QString> parameters;
};

// Every location of the application, in the table's order.
const std::vector<RouteEntry>& desktopRouteTable();

// The older addresses kept working (each forwards to its current one).
std::vector<RouteEntry> desktopLegacyAccountRoutes();

// The path of a location (query and fragment dropped).
QString locationPath(const QString& location);

// The first entry whose pattern matches the location's path; none when no route matches.
std::optional<RouteMatch> matchRoute(const QString& location);

} // namespace merovin
