#include "app/widgets/activity/activity_filter.h"

#include "app/l10n/app_localizations.h"

namespace merovin {

QString activityActionLabel(ActivityAction action, const AppLocalizations& texts)
{
    switch (action) {
    case ActivityAction::entries:
        return texts.entries();
    case ActivityAction::membership:
        return texts.membership();
    case ActivityAction::stamps:
        return texts.stamps();
    case ActivityAction::points:
        return texts.points();
    case ActivityAction::rewards:
        return texts.loyaltyAnalyticsRewards();
    }
    return {};
}

QList<ActivityFilterPill> activityFilterPills(const QList<ActivityAction>& offered,
                                              const std::optional<ActivityAction>& selected,
                                              const AppLocalizations& texts)
{
    const bool offeredSelection = selected.has_value() && offered.contains(*selected);
    QList<ActivityFilterPill> pills{
        {QStringLiteral("activity-action-all"), texts.filterAll(), !offeredSelection, std::nullopt}};
    for (ActivityAction action : offered) {
        pills.append({QStringLiteral("activity-action-") + activityActionName(action),
                      activityActionLabel(action, texts), offeredSelection && *selected == action, action});
    }
    return pills;
}

std::optional<ActivityAction> activityFilterTap(const ActivityFilterPill& pill)
{
    return pill.selected ? std::nullopt : pill.action;
}

} // namespace merovin
