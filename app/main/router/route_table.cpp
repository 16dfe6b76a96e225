/*
 * Holds the application's addresses and finds the row for a location. desktopRouteTable builds its
 * rows once; matchRoute reduces a location to its path, splits it into segments and compares them
 * row by row. Callers get a pointer into the table, so its rows must stay in place for the whole
 * run.
 */
#include "app/main/router/route_table.h"

#include <QRegularExpression>
#include <QUrl>

namespace merovin {

namespace {

// The empty last field marks a row that shows a screen itself instead of forwarding.
RouteEntry shell(const char* pattern, const char* screen)
{
    return {QString::fromLatin1(pattern), QString::fromLatin1(screen), RouteHost::shell, std::nullopt};
}

RouteEntry standalone(const char* pattern, const char* screen)
{
    return {QString::fromLatin1(pattern), QString::fromLatin1(screen), RouteHost::root, std::nullopt};
}

// Empty parts are dropped, so "/members/" and "/members" both give the single segment "members".
// "/" gives none and therefore fits no row.
QStringList segments(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

// The screen name is empty because the row only forwards: /user leads to /settings/account.
std::vector<RouteEntry> desktopLegacyAccountRoutes()
{
    return {{QStringLiteral("/user"), QString(), RouteHost::shell, QStringLiteral("/settings/account")}};
}

const std::vector<RouteEntry>& desktopRouteTable()
{
    // Built at the first call and constant afterwards; RouteMatch::entry relies on these
    // addresses, so rows must not be added or moved later.
    static const std::vector<RouteEntry> table = [] {
        std::vector<RouteEntry> rows = {
            standalone("/login", "LoginScreen"),
            standalone("/template-picker", "TemplatePickerScreen"),
            standalone("/onboarding", "OnboardingScreen"),
            shell("/members", "MembersScreen"),
            shell("/members/:memberId", "MemberDetailsScreen"),
            shell("/templates", "TemplatesScreen"),
            shell("/templates/:templateId", "TemplateScreen"),
            shell("/companies", "CompaniesScreen"),
            shell("/companies/:companyId", "CompanyDetailScreen"),
            shell("/settings", "SettingsScreen"),
            shell("/settings/message-preferences", "MessagePreferencesScreen"),
            shell("/settings/reader-pass-type-priority", "ReaderPassTypePriorityScreen"),
            shell("/settings/account", "DesktopAccountPage"),
            shell("/settings/active-templates", "ActiveTemplatesScreen"),
            shell("/settings/card-reader", "DesktopCardReaderSettingsScreen"),
            shell("/settings/language", "DesktopLanguageScreen"),
            shell("/campaigns", "CampaignsScreen"),
            shell("/invoices", "InvoicesScreen"),
        };
        for (RouteEntry& legacy : desktopLegacyAccountRoutes()) {
            rows.push_back(std::move(legacy));
        }
        // Elements of a braced list are const, so each row is copied into the loop variable, and
        // that copy is then moved into the table.
        for (RouteEntry row : {
                 shell("/employees", "EmployeesScreen"),
                 shell("/employees/:employeeId", "EmployeeDetailsScreen"),
                 shell("/membership-plans", "MembershipPlansScreen"),
                 shell("/entry-logs", "EntryLogsScreen"),
                 shell("/analytics", "DesktopAnalyticsScreen"),
                 shell("/doors", "DesktopLocationsScreen"),
                 shell("/enroll", "DesktopEnrollScreen"),
                 shell("/team-members", "DesktopTeamMembersScreen"),
                 shell("/history", "DesktopLoyaltyHistoryScreen"),
                 shell("/locations", "LocationsScreen"),
                 shell("/terminals", "TerminalManagerScreen"),
                 shell("/terminals/:terminalId", "TerminalDetailScreen"),
             }) {
            rows.push_back(std::move(row));
        }
        return rows;
    }();
    return table;
}

QString locationPath(const QString& location)
{
    // For "/members/7?tab=a#top" this gives "/members/7".
    const QUrl url(location);
    if (url.isValid() && !url.path().isEmpty()) {
        return url.path();
    }
    // Reached when the URL cannot be parsed or has no path; the text is then cut at the first "?"
    // or "#", or kept whole if it has neither. "?tab=a" gives an empty path.
    const qsizetype cut = location.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return cut < 0 ? location : location.left(cut);
}

// Returns the first fitting row without following redirectTo; that is left to the caller. Since a
// parameter takes any segment, a fixed address such as /members/new would have to be listed above
// /members/:memberId to be found.
std::optional<RouteMatch> matchRoute(const QString& location)
{
    const QStringList parts = segments(locationPath(location));
    for (const RouteEntry& entry : desktopRouteTable()) {
        const QStringList pattern = segments(entry.pattern);
        // Segment counts must be equal, so "/members/7" passes over the one-segment /members row.
        if (pattern.size() != parts.size()) {
            continue;
        }
        // Made anew for each row, so parameters gathered from a row that fails later are not
        // carried over.
        RouteMatch match{&entry, {}};
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            if (pattern[i].startsWith(QLatin1Char(':'))) {
                // The name is stored without its colon: "/members/7" against "/members/:memberId"
                // sets memberId to "7".
                match.parameters[pattern[i].mid(1)] = parts[i];
            } else {
                // Fixed segments compare with case, and the first difference ends the loop.
                matches = pattern[i] == parts[i];
            }
        }
        if (matches) {
            return match;
        }
    }
    return std::nullopt;
}

} // namespace merovin
