#pragma once

#include "app/models/activity_action.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

class AppLocalizations;

// One pill of an activity filter: "All" first, then each offered action.
struct ActivityFilterPill {
    QString key;
    QString label;
    bool selected = false;
    std::optional<ActivityAction> action;
    bool operator==(const ActivityFilterPill&) const = default;
};

using ActivityFilterChanged = std::function<void(std::optional<ActivityAction>)>;

QString activityActionLabel(ActivityAction action, const AppLocalizations& texts);
// The pills for the offered actions; a selection not on offer counts as none.
QList<ActivityFilterPill> activityFilterPills(const QList<ActivityAction>& offered,
                                              const std::optional<ActivityAction>& selected,
                                              const AppLocalizations& texts);
// What a tap on the pill reports: its action, or none for "All" and for the pill already selected.
std::optional<ActivityAction> activityFilterTap(const ActivityFilterPill& pill);

} // namespace merovin
