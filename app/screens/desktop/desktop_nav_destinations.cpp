/*
 * Decides what the desktop navigation shows and where its back button leads. The template type
 * picks a base list of ids, which become destinations with a route and a visibility rule; extra
 * entries are added, settings goes last, and the user's permissions filter the result. The
 * selection and parent route functions then take that filtered list together with the current
 * location, reduced to its path, so an index is valid only for the list it was computed from.
 */
#include "app/screens/desktop/desktop_nav_destinations.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/employee_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "platform/json/json.h"

#include <QUrl>
#include <array>

namespace merovin {

namespace {

// Pages that count as part of settings although their paths do not start with "/settings".
const std::array<const char*, 10> kSettingsAreaRoutes = {
    "/templates", "/enroll",       "/campaigns", "/membership-plans", "/locations",
    "/companies", "/team-members", "/employees", "/terminals",        "/invoices",
};

// Parents that the general rules in desktopParentRoute would get differently, so it asks here
// first. For example, "/templates/7/cards" gives "/templates/7", where the general rule would give
// "/templates".
std::optional<QString> fixedParent(const QString& path)
{
    if (path == QLatin1String("/settings/reader-pass-type-priority")) {
        return QStringLiteral("/settings/card-reader");
    }
    if (path == QLatin1String("/templates")) {
        return QStringLiteral("/settings/active-templates");
    }
    // A template hub's card leads back to the hub.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() == 3 && parts[0] == QLatin1String("templates")) {
        return QStringLiteral("/templates/") + parts[1];
    }
    return std::nullopt;
}

// Drops the query and fragment, so "/members?sort=name" compares as "/members". A location that
// does not parse as a URL is used whole.
QString pathOf(const QString& location)
{
    const QUrl url(location);
    if (!url.isValid()) {
        return location;
    }
    return url.path();
}

bool isSettingsArea(const QString& path, bool orBelow)
{
    for (const char* route : kSettingsAreaRoutes) {
        const QString base = QString::fromLatin1(route);
        // The added slash limits the prefix match to whole segments: "/templates/7" lies below
        // "/templates", "/templates-old" does not.
        if (path == base || (orBelow && path.startsWith(base + QLatin1Char('/')))) {
            return true;
        }
    }
    return false;
}

MobileNavItem item(const char* id, const MerovinIcon& icon)
{
    return {QString::fromLatin1(id), icon};
}

// Builds a visibility rule that passes when the user holds at least one of the names. A user
// without a permission callback passes too, so entries stay visible when permissions cannot be
// asked. The names are moved into the closure, which outlives this call.
auto permission(QStringList names)
{
    return [names = std::move(names)](const DesktopNavUser& user) {
        if (!user.hasPermission) {
            return true;
        }
        for (const QString& name : names) {
            if (user.hasPermission(name)) {
                return true;
            }
        }
        return false;
    };
}

// Turns an item into a destination with its localised label; an unknown id gives none and the
// caller skips it.
std::optional<DesktopNavDestination> destinationFor(const MobileNavItem& item, const AppLocalizations& texts)
{
    const QString& id = item.id;
    if (id == QLatin1String("analytics")) {
        return DesktopNavDestination{texts::analytics(texts), item.icon, QStringLiteral("/analytics"),
                                     permission({"analytics.view", "analytics.viewOwnLocation"})};
    }
    if (id == QLatin1String("members")) {
        return DesktopNavDestination{texts::members(texts), item.icon, QStringLiteral("/members"),
                                     permission({"members.view"})};
    }
    if (id == QLatin1String("entryLogs")) {
        return DesktopNavDestination{texts::entryLogs(texts), item.icon, QStringLiteral("/entry-logs"),
                                     permission({"members.view"})};
    }
    if (id == QLatin1String("history")) {
        return DesktopNavDestination{texts::history(texts), item.icon, QStringLiteral("/history"),
                                     permission({"members.view"})};
    }
    if (id == QLatin1String("doors")) {
        auto canView = permission({"locations.view"});
        // An employee session hides this entry whatever its permissions, even when there is no
        // permission callback.
        return DesktopNavDestination{
            texts::locations(texts), item.icon, QStringLiteral("/doors"),
            [canView](const DesktopNavUser& user) { return !user.employeeSession && canView(user); }};
    }
    if (id == QLatin1String("settings")) {
        return DesktopNavDestination{texts::settings(texts), item.icon, QStringLiteral("/settings"),
                                     [](const DesktopNavUser&) { return true; }, DesktopNavGroup::footer};
    }
    return std::nullopt;
}

const MobileNavItem& itemById(const char* id)
{
    // Static storage keeps the returned reference valid after the call. An id that is not in this
    // table falls back to the first entry, analytics.
    static const MobileNavLayout all = {
        item("analytics", MerovinIcon::outlined("insights")), item("members", MerovinIcon::outlined("people")),
        item("history", MerovinIcon::filled("history")),      item("entryLogs", MerovinIcon::outlined("login")),
        item("doors", MerovinIcon::outlined("location_on")),  item("settings", MerovinIcon::outlined("settings")),
    };
    for (const MobileNavItem& candidate : all) {
        if (candidate.id == QLatin1String(id)) {
            return candidate;
        }
    }
    return all.front();
}

bool hasRoute(const std::vector<DesktopNavDestination>& list, const QString& route)
{
    for (const DesktopNavDestination& destination : list) {
        if (destination.route == route) {
            return true;
        }
    }
    return false;
}

} // namespace

// The order of the ids is the order on screen. Without a template only members and settings
// remain; a type other than loyalty or generic gets the last list, which has entry logs but no
// doors.
MobileNavLayout navItemsFor(const std::optional<QString>& templateType)
{
    std::vector<const char*> ids;
    if (!templateType) {
        ids = {"members", "settings"};
    } else if (*templateType == QLatin1String("loyalty")) {
        ids = {"analytics", "members", "history", "settings"};
    } else if (*templateType == QLatin1String("generic")) {
        ids = {"analytics", "members", "entryLogs", "doors", "settings"};
    } else {
        ids = {"analytics", "members", "entryLogs", "settings"};
    }
    MobileNavLayout layout;
    for (const char* id : ids) {
        layout.push_back(itemById(id));
    }
    return layout;
}

bool isMembershipTemplateType(const std::optional<QString>& templateType)
{
    return templateType && *templateType == QLatin1String("generic");
}

// Returns a pointer into the given array, so it is valid only while that array lives unchanged.
// The first match wins; anything but an array gives null.
const Json* templateWithId(const Json& templates, const QString& id)
{
    if (!templates.is_array()) {
        return nullptr;
    }
    const std::string wanted = id.toStdString();
    for (const Json& candidate : templates) {
        if (!candidate.is_object()) {
            continue;
        }
        const auto own = jsonString(candidate, "id");
        // "templateId" counts only when "id" yields no string; a record with a different "id" is
        // not matched by its "templateId".
        const auto key = own ? own : jsonString(candidate, "templateId");
        if (key && *key == wanted) {
            return &candidate;
        }
    }
    return nullptr;
}

std::optional<QString> desktopNavTemplate(const std::optional<QString>& selectedId, const TemplateRecord* storedData,
                                          const TemplateList& templates)
{
    if (!selectedId) {
        return std::nullopt;
    }
    const TemplateRecord* found = templateWithId(templates, selectedId);
    // The record in the list takes precedence over the stored one, which serves only while the
    // selected template is not found there.
    const TemplateRecord* source = found ? found : storedData;
    return source != nullptr ? templateTypeOf(*source) : std::nullopt;
}

std::vector<DesktopNavDestination> visibleDestinations(const std::vector<DesktopNavDestination>& destinations,
                                                       const DesktopNavUser& user)
{
    std::vector<DesktopNavDestination> visible;
    for (const DesktopNavDestination& destination : destinations) {
        // A destination without a rule is shown to everyone.
        if (!destination.visible || destination.visible(user)) {
            visible.push_back(destination);
        }
    }
    return visible;
}

std::vector<DesktopNavDestination> buildDesktopDestinations(const AppLocalizations& texts, bool hasDoorsOrCameras,
                                                            const std::optional<QString>& templateType,
                                                            const DesktopNavUser& user)
{
    std::vector<DesktopNavDestination> list;
    std::optional<DesktopNavDestination> settings;
    for (const MobileNavItem& navItem : navItemsFor(templateType)) {
        auto destination = destinationFor(navItem, texts);
        if (!destination) {
            continue;
        }
        // Settings is held back here so that the entries added below still come before it.
        if (destination->route == QLatin1String("/settings")) {
            settings = destination;
            continue;
        }
        if (!hasRoute(list, destination->route)) {
            list.push_back(*destination);
        }
    }
    // The generic layout already contains doors, so the route check prevents a second entry. For
    // loyalty with doors the order becomes analytics, members, history, doors, and then the
    // entries below.
    if (hasDoorsOrCameras && !hasRoute(list, QStringLiteral("/doors"))) {
        list.push_back(*destinationFor(itemById("doors"), texts));
    }
    if (templateType) {
        list.push_back({texts::campaigns(texts), MerovinIcon::outlined("campaign"), QStringLiteral("/campaigns"),
                        permission({"campaigns.view"})});
    }
    if (showEmployeesRow(templateType)) {
        list.push_back({texts::employees(texts), MerovinIcon::outlined("badge"), QStringLiteral("/employees"),
                        permission({"employees.view"})});
    }
    // Filtering comes last, so the added entries obey their permissions too. Settings has a rule
    // that always passes and therefore survives for every user.
    list.push_back(settings ? *settings : *destinationFor(itemById("settings"), texts));
    return visibleDestinations(list, user);
}

std::optional<int> selectedDestinationIndex(const std::vector<DesktopNavDestination>& destinations,
                                            const QString& location)
{
    const QString path = pathOf(location);
    // Exact matches are tried over the whole list before any prefix, so a destination's own page
    // wins over a destination whose route lies above it.
    for (size_t i = 0; i < destinations.size(); ++i) {
        if (destinations[i].route == path) {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < destinations.size(); ++i) {
        if (path.startsWith(destinations[i].route + QLatin1Char('/'))) {
            return static_cast<int>(i);
        }
    }
    // Reached when no destination covers the path. "/campaigns/5" selects campaigns while that
    // entry is visible, and settings when it was filtered out.
    if (isSettingsArea(path, true)) {
        for (size_t i = 0; i < destinations.size(); ++i) {
            if (destinations[i].route == QLatin1String("/settings")) {
                return static_cast<int>(i);
            }
        }
    }
    return std::nullopt;
}

std::optional<QString> desktopParentRoute(const QString& location,
                                          const std::vector<DesktopNavDestination>& destinations)
{
    const QString path = pathOf(location);
    // A page that is itself a destination is a root and has no parent, which is why this test
    // precedes the settings rules.
    if (hasRoute(destinations, path)) {
        return std::nullopt;
    }
    if (auto parent = fixedParent(path)) {
        return parent;
    }
    // Only exact area routes lead to settings here; deeper pages go up to their own first segment.
    // Going back from "/templates/7" thus passes "/templates", "/settings/active-templates" and
    // "/settings".
    if (path.startsWith(QLatin1String("/settings/")) || isSettingsArea(path, false)) {
        return QStringLiteral("/settings");
    }
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A path with a single segment that matched nothing above has no parent.
    if (parts.size() >= 2) {
        return QLatin1Char('/') + parts.front();
    }
    return std::nullopt;
}

// True only for a template hub such as "/templates/7", the parent that fixedParent gives its
// cards; "/templates" alone is false.
bool desktopBackKeepsExtra(const QString& parentRoute)
{
    const QStringList parts = pathOf(parentRoute).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.size() == 2 && parts[0] == QLatin1String("templates");
}

} // namespace merovin
