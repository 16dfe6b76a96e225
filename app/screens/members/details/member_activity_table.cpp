/*
 * Turns a list of scan events into a finished table in a single pass, with nothing kept for later
 * updates. ActivityEventPresentation supplies the icon, colour, title and subtitle of each event,
 * and the loop spreads them over a badge, two text cells and a spoken label. New events therefore
 * need a new table.
 */
#include "app/screens/members/details/member_activity_table.h"

#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_table.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/screens/members/details/member_details_metrics.h"
#include "app/widgets/activity/activity_event_presentation.h"

#include <QStringList>

namespace merovin {

QWidget* buildMemberActivityTable(const std::vector<ScanEvent>& events, bool isLoyalty, const AppLocalizations& texts,
                                  MerovinLoadMore* loadMore)
{
    const MemberDetailsMetrics& m = kMemberDetailsMetrics;
    MerovinTableOptions options;
    options.columns = {{QString(), 1, m.activityIconWidth, Qt::AlignLeading},
                       {texts::description(texts), 1, std::nullopt, Qt::AlignLeading},
                       {texts::time(texts), 1, m.activityTimeWidth, Qt::AlignTrailing}};
    options.tappableRows = false;
    options.loadMore = loadMore;
    QList<MerovinTableRow> rows;
    for (const ScanEvent& event : events) {
        const ActivityEventPresentation shown =
            ActivityEventPresentation::of(event, texts, isLoyalty, ActivityRowStyle::memberDetails);
        // Trimmed once here, so a subtitle of blanks counts as no detail both for the cell and for
        // the spoken label.
        const QString detail = shown.subtitle.value_or(QString()).trimmed();
        const QString time = ActivityEventPresentation::formatTime(event);
        auto* badge = new MerovinEventBadge(shown.icon, shown.color, shown.title);
        badge->setObjectName(QStringLiteral("member-activity-event-") + event.id);
        MerovinTableRow row;
        row.key = QStringLiteral("member-activity-row-") + event.id;
        row.cells = {badge,
                     MerovinTable::textCell(detail.isEmpty() ? QStringLiteral("—") : detail, std::nullopt, false, true),
                     MerovinTable::textCell(time)};
        // The label follows the order of the columns and leaves out an empty detail instead of
        // reading the dash. With title "Scan", detail "Gold" and time "10:15" it is "Scan, Gold,
        // 10:15"; without the detail it is "Scan, 10:15".
        QStringList spoken{shown.title};
        if (!detail.isEmpty()) {
            spoken << detail;
        }
        spoken << time;
        row.semanticLabel = spoken.join(QStringLiteral(", "));
        rows << row;
    }
    options.rows = rows;
    // No parent is given here, so the caller has to put the returned table into a layout or under
    // a parent.
    auto* table = new MerovinTable(options);
    table->setObjectName(QStringLiteral("member-activity-table"));
    return table;
}

} // namespace merovin
