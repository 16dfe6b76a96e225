/*
 * Sorts the templates and divides their ids between the slots and the overflow.
 */
#include "app/models/apple_slot_plan.h"

#include "app/models/template_scope.h"

#include <QHash>

namespace merovin {

// Hashes the same two lists that operator== compares, so equal plans hash alike; keep both in
// step.
size_t qHash(const AppleSlotPlan& plan, size_t seed)
{
    return qHashMulti(seed, plan.slotIds, plan.skipped);
}

AppleSlotPlan planAppleSlots(const QStringList& priorityIds, const QStringList& readerOrder,
                             const TemplateList& templates)
{
    AppleSlotPlan plan;
    for (const TemplateRecord& record : sortTemplatesByReaderOrder(templates, priorityIds + readerOrder)) {
        const auto id = templateIdOf(record);
        // A record without an id uses up no slot: sorted ids a, none, b, c give slots a, b and
        // skipped c.
        if (!id) {
            continue;
        }
        (plan.slotIds.size() < AppleSlotPlan::kSlotCount ? plan.slotIds : plan.skipped).append(*id);
    }
    return plan;
}

} // namespace merovin
