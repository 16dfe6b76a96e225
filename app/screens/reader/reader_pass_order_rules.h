#pragma once

#include "app/models/apple_slot_plan.h"
#include "app/models/template_record.h"

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// One row of the pass order list.
struct PassOrderRow {
    QString id;
    QString name;
    int position = 0; // 1-based
    bool holdsSlot = false;
    bool separatorBelow = false; // the full-width line under the two slot rows
    bool dividerBelow = false;   // the indented line between other rows

    bool operator==(const PassOrderRow&) const = default;
};

// What the page shows for a working order.
struct PassOrderView {
    QList<PassOrderRow> rows;
    AppleSlotPlan plan;
    std::optional<QString> warning;
};

// The rows, the slot plan of the active ids (none when the selection cannot be read) followed by the working
// order, and the warning when templates are left without a slot. Records without an id are left out.
PassOrderView passOrderView(const AppLocalizations& texts, const std::optional<QStringList>& activeIds,
                            const TemplateList& working);

// The ids of the records in order, records without an id left out.
QStringList passOrderIds(const TemplateList& records);

// The record at `from` taken out and put back at `to` (its index in the result, clamped).
TemplateList movePassOrderRow(TemplateList records, int from, int to);

} // namespace merovin
