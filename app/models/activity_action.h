#pragma once

#include "app/models/template_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// The activity filter of the member pages; none admits every event type.
enum class ActivityAction { entries, membership, stamps, points, rewards };

inline const QString kActivityFilterMemberKey = QStringLiteral("activityFilter.member");

QString activityActionName(ActivityAction action);
// The action named exactly `name`; none for any other text.
std::optional<ActivityAction> activityActionFromName(const QString& name);

// The event types an action admits; none for no filter.
std::optional<QStringList> activityTypesFor(const std::optional<ActivityAction>& action);

// The filters offered for a template: entries (and membership for a membership template); for a loyalty
// template stamps when its design or the template collects stamps, points when the design counts them, and
// rewards.
QList<ActivityAction> activityActionsFor(const TemplateRecord* record);

} // namespace merovin
