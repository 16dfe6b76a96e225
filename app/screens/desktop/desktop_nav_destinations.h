#pragma once

#include "app/design/widgets/merovin_icon.h"
#include "app/models/template_record.h"
#include "app/screens/settings/settings_rules.h"
#include "platform/json/json_fwd.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

class AppLocalizations;

// What the sidebar's visibility tests read of the signed-in person.
struct DesktopNavUser {
    // The role permission test; grants everything outside a collaborator session.
    std::function<bool(const QString& permission)> hasPermission;
    bool employeeSession = false;
};

enum class DesktopNavGroup { primary, footer };

struct DesktopNavDestination {
    QString label;
    MerovinIcon icon;
    QString route;
    std::function<bool(const DesktopNavUser&)> visible;
    DesktopNavGroup group = DesktopNavGroup::primary;
};

struct MobileNavItem {
    QString id;
    MerovinIcon icon;
};
using MobileNavLayout = std::vector<MobileNavItem>;

// The compact navigation items of a template type (none: no template selected).
MobileNavLayout navItemsFor(const std::optional<QString>& templateType);

// True only for the membership type "generic".
bool isMembershipTemplateType(const std::optional<QString>& templateType);

// The first template whose "id", or else "templateId", equals the id.
const Json* templateWithId(const Json& templates, const QString& id);

// The selected template's type: from the account's templates, else from the stored data; none without a
// selection.
std::optional<QString> desktopNavTemplate(const std::optional<QString>& selectedId, const TemplateRecord* storedData,
                                          const TemplateList& templates);

// The sidebar destinations in display order, only those visible to the user.
std::vector<DesktopNavDestination> buildDesktopDestinations(const AppLocalizations& texts, bool hasDoorsOrCameras,
                                                            const std::optional<QString>& templateType,
                                                            const DesktopNavUser& user);

std::vector<DesktopNavDestination> visibleDestinations(const std::vector<DesktopNavDestination>& destinations,
                                                       const DesktopNavUser& user);

// The destination to highlight for a location; none when no destination covers it.
std::optional<int> selectedDestinationIndex(const std::vector<DesktopNavDestination>& destinations,
                                            const QString& location);

// The location a page goes back to; none at the top level.
std::optional<QString> desktopParentRoute(const QString& location,
                                          const std::vector<DesktopNavDestination>& destinations);
// True when going back to `parentRoute` carries the current navigation's extra along: a template hub is built
// from the records its cards hand on.
bool desktopBackKeepsExtra(const QString& parentRoute);

} // namespace merovin
