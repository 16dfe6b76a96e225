#include "app/screens/reader/reader_pass_order_rules.h"

#include "app/models/template_scope.h"
#include "app/screens/settings/settings_rules.h"

#include <QSet>
#include <algorithm>

namespace merovin {

QStringList passOrderIds(const TemplateList& records)
{
    QStringList ids;
    for (const TemplateRecord& record : records) {
        if (const auto id = templateIdOf(record)) {
            ids.append(*id);
        }
    }
    return ids;
}

PassOrderView passOrderView(const AppLocalizations& texts, const std::optional<QStringList>& activeIds,
                            const TemplateList& working)
{
    PassOrderView view;
    const QStringList ids = passOrderIds(working);
    view.plan = planAppleSlots(activeIds.value_or(QStringList()), ids, working);
    view.warning = appleSlotsWarningText(texts, view.plan.skipped, true, ids, view.plan.slotIds, working);
    const QSet<QString> slotSet(view.plan.slotIds.begin(), view.plan.slotIds.end());
    const QSet<QString> topTwo(ids.begin(), ids.begin() + std::min<qsizetype>(2, ids.size()));
    const bool slotsOnTop = !slotSet.isEmpty() && topTwo == slotSet;
    int position = 0;
    for (const TemplateRecord& record : working) {
        const auto id = templateIdOf(record);
        if (!id) {
            continue;
        }
        PassOrderRow row;
        row.id = *id;
        row.name = readerTemplateName(record);
        row.position = ++position;
        row.holdsSlot = slotSet.contains(*id);
        view.rows.append(row);
    }
    for (qsizetype i = 0; i + 1 < view.rows.size(); ++i) {
        const bool separator = i == 1 && slotsOnTop && view.rows.size() >= 3;
        view.rows[i].separatorBelow = separator;
        view.rows[i].dividerBelow = !separator;
    }
    return view;
}

TemplateList movePassOrderRow(TemplateList records, int from, int to)
{
    const int size = static_cast<int>(records.size());
    if (from < 0 || from >= size) {
        return records;
    }
    TemplateRecord moved = std::move(records[static_cast<size_t>(from)]);
    records.erase(records.begin() + from);
    const int target = std::clamp(to, 0, size - 1);
    records.insert(records.begin() + target, std::move(moved));
    return records;
}

} // namespace merovin
