/*
 * Computes the pills of an activity filter and the meaning of a tap on one, without any widgets.
 * The offered actions and the current selection go in as values, and a tap yields the next
 * selection for the caller to apply.
 */
#include "app/widgets/activity/activity_filter.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/stamp_texts.h"

namespace merovin {

QString activityActionLabel(ActivityAction action, const AppLocalizations& texts)
{
    switch (action) {
    case ActivityAction::entries:
        return texts::entries(texts);
    case ActivityAction::membership:
        return texts::membership(texts);
    case ActivityAction::stamps:
        return texts::stamps(texts);
    case ActivityAction::points:
        return texts::points(texts);
    case ActivityAction::rewards:
        return texts::loyaltyAnalyticsRewards(texts);
    }
    // A value without a case above gets an empty label.
    return {};
}

QList<ActivityFilterPill> activityFilterPills(const QList<ActivityAction>& offered,
                                              const std::optional<ActivityAction>& selected,
                                              const AppLocalizations& texts)
{
    // With stamps and points offered and rewards selected this is false, so the "All" pill is
    // marked instead.
    const bool offeredSelection = selected.has_value() && offered.contains(*selected);
    QList<ActivityFilterPill> pills{
        {QStringLiteral("activity-action-all"), texts::filterAll(texts), !offeredSelection, std::nullopt}};
    for (ActivityAction action : offered) {
        // offeredSelection is tested first because it guarantees that selected holds a value to
        // dereference.
        pills.append({QStringLiteral("activity-action-") + activityActionName(action),
                      activityActionLabel(action, texts), offeredSelection && *selected == action, action});
    }
    return pills;
}

std::optional<ActivityAction> activityFilterTap(const ActivityFilterPill& pill)
{
    // Tapping the selected stamps pill yields none, which clears the filter; tapping it unselected
    // yields stamps.
    return pill.selected ? std::nullopt : pill.action;
}

} // namespace merovin
