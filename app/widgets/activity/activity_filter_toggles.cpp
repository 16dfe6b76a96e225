/*
 * Builds the filter once, in the constructor: the pill descriptions are computed from the offered
 * actions and the selection, each becomes a tappable view, and the views go into one wrapping row.
 * A tap is turned into a filter change by activityFilterTap and handed to onChanged. Nothing here
 * updates the pills afterwards, so a new selection needs a new widget.
 */
#include "app/widgets/activity/activity_filter_toggles.h"

#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/l10n/screen_texts_core.h"
#include "app/widgets/activity/activity_metrics.h"

#include <QVBoxLayout>

namespace merovin {

ActivityFilterToggles::ActivityFilterToggles(const QList<ActivityAction>& offered,
                                             const std::optional<ActivityAction>& selected,
                                             ActivityFilterChanged onChanged, QWidget* parent)
    : QWidget(parent)
{
    const ScreenTexts texts(parent);
    pills_ = activityFilterPills(offered, selected, *texts.operator->());
    QList<QWidget*> children;
    for (const ActivityFilterPill& pill : pills_) {
        // The handler holds its own copies of the pill and the callback, because the loop variable
        // and the constructor's arguments are gone when a tap arrives.
        auto* view = new MerovinPill(pill.label, pill.selected, [pill, onChanged] {
            if (onChanged) {
                onChanged(activityFilterTap(pill));
            }
        });
        view->setObjectName(pill.key);
        children << view;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new MerovinWrapRow(children, kActivityMetrics.filterGap, kActivityMetrics.filterGap,
                                         Qt::AlignLeading | Qt::AlignTop));
}

} // namespace merovin
