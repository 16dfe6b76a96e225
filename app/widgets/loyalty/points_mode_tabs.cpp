/*
 * Builds the segmented control that shows and switches the mode of a points change. Mode and busy
 * state are read once, at build time, so the owner has to build the tabs again to show a later
 * state. A choice goes to setMode, whose changed signal can prompt that rebuild.
 */
#include "app/widgets/loyalty/points_mode_tabs.h"

#include "app/design/widgets/merovin_choice_controls.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/widgets/loyalty/points_change.h"

#include <QPointer>

namespace merovin {

QWidget* pointsModeTabs(const AppLocalizations& texts, PointsChange* change, const QString& name)
{
    // The first entry is the mode string itself, handed to setMode and reused in the tab's object
    // name, so it must stay untranslated; the second is the visible label.
    const QList<MerovinSegment<QString>> segments = {{QStringLiteral("add"), texts::add(texts), {}},
                                                     {QStringLiteral("subtract"), texts::subtract(texts), {}},
                                                     {QStringLiteral("set"), texts::setTo(texts), {}}};
    // Becomes null when the change is destroyed first, which turns a late choice into a no-op.
    const QPointer<PointsChange> target(change);
    std::function<void(const QString&)> choose;
    // While a send runs, choose stays an empty function.
    if (!change->busy()) {
        choose = [target](const QString& mode) {
            if (target) {
                target->setMode(mode);
            }
        };
    }
    auto* tabs = new MerovinSegmented<QString>(segments, change->mode(), choose, true);
    tabs->setObjectName(name);
    const QList<MerovinTapTarget*> views = tabs->segmentViews();
    for (qsizetype i = 0; i < views.size() && i < segments.size(); ++i) {
        views[i]->setObjectName(name + QLatin1Char('-') + segments[i].value);
    }
    return tabs;
}

} // namespace merovin
