/*
 * Holds the application's addresses and finds the one that a location names. The table is built
 * once, on first use, and matching compares paths segment by segment, collecting the `:name` parts
 * as parameters. Matches point into that table, so it must stay unchanged after it is built. Rows
 * that forward carry a target address, which the router follows; the matcher only reports them.
 */
#include "app/navigation/router/route_table.h"

#include <QRegularExpression>
#include <QUrl>

namespace merovin {

namespace {

// Makes a row for a page inside the main shell. The pattern is read as Latin-1, so it should hold
// plain ASCII text.
RouteEntry shell(const char* pattern, ScreenId screen)
{
    return {QString::fromLatin1(pattern), screen, RouteHost::shell, std::nullopt};
}

// Makes a row for a page that stands alone in the root navigator, as login, the template picker
// and onboarding do.
RouteEntry standalone(const char* pattern, ScreenId screen)
{
    return {QString::fromLatin1(pattern), screen, RouteHost::root, std::nullopt};
}

QStringList segments(const QString& path)
{
    // Skipping empty parts makes extra slashes irrelevant: "/members/" and "/members" both give
    // one segment, and "/" gives none. No pattern in the table has zero segments, so "/" matches
    // no route.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

// The names are written out and not derived from the enumerators: desktopAccount gives
// "DesktopAccountPage" and templateDetails gives "TemplateScreen". The switch has no default, so
// compilers that warn about unhandled enumerators can point out a newly added screen.
QString screenName(ScreenId screen)
{
    switch (screen) {
    case ScreenId::login:
        return QStringLiteral("LoginScreen");
    case ScreenId::templatePicker:
        return QStringLiteral("TemplatePickerScreen");
    case ScreenId::onboarding:
        return QStringLiteral("OnboardingScreen");
    case ScreenId::members:
        return QStringLiteral("MembersScreen");
    case ScreenId::memberDetails:
        return QStringLiteral("MemberDetailsScreen");
    case ScreenId::templates:
        return QStringLiteral("TemplatesScreen");
    case ScreenId::templateDetails:
        return QStringLiteral("TemplateScreen");
    case ScreenId::templateSection:
        return QStringLiteral("TemplateSectionScreen");
    case ScreenId::companies:
        return QStringLiteral("CompaniesScreen");
    case ScreenId::companyDetail:
        return QStringLiteral("CompanyDetailScreen");
    case ScreenId::settings:
        return QStringLiteral("SettingsScreen");
    case ScreenId::messagePreferences:
        return QStringLiteral("MessagePreferencesScreen");
    case ScreenId::readerPassTypePriority:
        return QStringLiteral("ReaderPassTypePriorityScreen");
    case ScreenId::desktopAccount:
        return QStringLiteral("DesktopAccountPage");
    case ScreenId::activeTemplates:
        return QStringLiteral("ActiveTemplatesScreen");
    case ScreenId::desktopCardReaderSettings:
        return QStringLiteral("DesktopCardReaderSettingsScreen");
    case ScreenId::desktopLanguage:
        return QStringLiteral("DesktopLanguageScreen");
    case ScreenId::campaigns:
        return QStringLiteral("CampaignsScreen");
    case ScreenId::invoices:
        return QStringLiteral("InvoicesScreen");
    case ScreenId::employees:
        return QStringLiteral("EmployeesScreen");
    case ScreenId::employeeDetails:
        return QStringLiteral("EmployeeDetailsScreen");
    case ScreenId::membershipPlans:
        return QStringLiteral("MembershipPlansScreen");
    case ScreenId::entryLogs:
        return QStringLiteral("EntryLogsScreen");
    case ScreenId::desktopAnalytics:
        return QStringLiteral("DesktopAnalyticsScreen");
    case ScreenId::desktopLocations:
        return QStringLiteral("DesktopLocationsScreen");
    case ScreenId::desktopEnroll:
        return QStringLiteral("DesktopEnrollScreen");
    case ScreenId::desktopTeamMembers:
        return QStringLiteral("DesktopTeamMembersScreen");
    case ScreenId::desktopLoyaltyHistory:
        return QStringLiteral("DesktopLoyaltyHistoryScreen");
    case ScreenId::locations:
        return QStringLiteral("LocationsScreen");
    case ScreenId::terminalManager:
        return QStringLiteral("TerminalManagerScreen");
    case ScreenId::terminalDetail:
        return QStringLiteral("TerminalDetailScreen");
    }
    // Reached for a value outside the enumerators, since each of them returns above.
    return QString();
}

std::vector<RouteEntry> desktopLegacyAccountRoutes()
{
    // The row names the same screen as its target, and the target needs a row of its own. The
    // router replaces the whole location with it, so "/user?tab=1" becomes "/settings/account"
    // without the query.
    return {{QStringLiteral("/user"), ScreenId::desktopAccount, RouteHost::shell, QStringLiteral("/settings/account")}};
}

const std::vector<RouteEntry>& desktopRouteTable()
{
    // A function-local static is initialized once, even with concurrent first calls, and lives
    // until the program ends. That keeps the entry pointers in RouteMatch valid after matchRoute
    // returns.
    static const std::vector<RouteEntry> table = [] {
        std::vector<RouteEntry> rows = {
            standalone("/login", ScreenId::login),
            standalone("/template-picker", ScreenId::templatePicker),
            standalone("/onboarding", ScreenId::onboarding),
            shell("/members", ScreenId::members),
            shell("/members/:memberId", ScreenId::memberDetails),
            shell("/templates", ScreenId::templates),
            shell("/templates/:templateId", ScreenId::templateDetails),
            shell("/templates/:templateId/:section", ScreenId::templateSection),
            shell("/companies", ScreenId::companies),
            shell("/companies/:companyId", ScreenId::companyDetail),
            shell("/settings", ScreenId::settings),
            shell("/settings/message-preferences", ScreenId::messagePreferences),
            shell("/settings/reader-pass-type-priority", ScreenId::readerPassTypePriority),
            shell("/settings/account", ScreenId::desktopAccount),
            shell("/settings/active-templates", ScreenId::activeTemplates),
            shell("/settings/card-reader", ScreenId::desktopCardReaderSettings),
            shell("/settings/language", ScreenId::desktopLanguage),
            shell("/campaigns", ScreenId::campaigns),
            shell("/invoices", ScreenId::invoices),
        };
        // The temporary vector lives until the loop ends, so its rows can be moved out without
        // copying their strings.
        for (RouteEntry& legacy : desktopLegacyAccountRoutes()) {
            rows.push_back(std::move(legacy));
        }
        // Elements of an initializer list are const, so each row is copied into the loop variable
        // and that copy is then moved into the table.
        for (RouteEntry row : {
                 shell("/employees", ScreenId::employees),
                 shell("/employees/:employeeId", ScreenId::employeeDetails),
                 shell("/membership-plans", ScreenId::membershipPlans),
                 shell("/entry-logs", ScreenId::entryLogs),
                 shell("/analytics", ScreenId::desktopAnalytics),
                 shell("/doors", ScreenId::desktopLocations),
                 shell("/enroll", ScreenId::desktopEnroll),
                 shell("/team-members", ScreenId::desktopTeamMembers),
                 shell("/history", ScreenId::desktopLoyaltyHistory),
                 shell("/locations", ScreenId::locations),
                 shell("/terminals", ScreenId::terminalManager),
                 shell("/terminals/:terminalId", ScreenId::terminalDetail),
             }) {
            rows.push_back(std::move(row));
        }
        return rows;
    }();
    return table;
}

// Prefers QUrl, whose path() decodes percent escapes: "/members/a%20b?tab=1" gives "/members/a b".
// A parameter taken from the path is therefore already decoded and must not be decoded again.
QString locationPath(const QString& location)
{
    const QUrl url(location);
    if (url.isValid() && !url.path().isEmpty()) {
        return url.path();
    }
    // Used for text QUrl rejects or finds no path in. It cuts at the first "?" or "#" and leaves
    // escapes as they are; "?tab=1" gives an empty string.
    const qsizetype cut = location.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return cut < 0 ? location : location.left(cut);
}

// Takes the first row with the same number of segments in which each literal segment is equal,
// case included. For "/templates/t1/design" the three-segment row matches with templateId "t1" and
// section "design". If a literal row and a parameter row of the same length could both match, the
// literal one must come first in the table.
std::optional<RouteMatch> matchRoute(const QString& location)
{
    const QStringList parts = segments(locationPath(location));
    for (const RouteEntry& entry : desktopRouteTable()) {
        const QStringList pattern = segments(entry.pattern);
        if (pattern.size() != parts.size()) {
            continue;
        }
        // Started anew for each row, so parameters collected from a row that failed later do not
        // leak into the next.
        RouteMatch match{&entry, {}};
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            if (pattern[i].startsWith(QLatin1Char(':'))) {
                // The key is the segment without its colon, so ":memberId" is stored as
                // "memberId". The value is never empty, because empty segments were dropped.
                match.parameters[pattern[i].mid(1)] = parts[i];
            } else {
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
