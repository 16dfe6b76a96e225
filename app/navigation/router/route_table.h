#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace merovin {

// Where a route's page is shown: on its own in the root navigator, or inside the main shell.
enum class RouteHost { root, shell };

// The screens the routes show. Main's screen table gives each its page builder or lists it as not built yet.
enum class ScreenId {
    login,
    templatePicker,
    onboarding,
    members,
    memberDetails,
    templates,
    templateDetails,
    templateSection,
    companies,
    companyDetail,
    settings,
    messagePreferences,
    readerPassTypePriority,
    desktopAccount,
    activeTemplates,
    desktopCardReaderSettings,
    desktopLanguage,
    campaigns,
    invoices,
    employees,
    employeeDetails,
    membershipPlans,
    entryLogs,
    desktopAnalytics,
    desktopLocations,
    desktopEnroll,
    desktopTeamMembers,
    desktopLoyaltyHistory,
    locations,
    terminalManager,
    terminalDetail,
};

// The screen's name as its stand-in shows it ("MembersScreen").
QString screenName(ScreenId screen);

// One row of the route table: a path pattern with `:name` parameters and its screen.
struct RouteEntry {
    QString pattern;
    // For a row that forwards: the screen of the location it forwards to.
    ScreenId screen = ScreenId::login;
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
