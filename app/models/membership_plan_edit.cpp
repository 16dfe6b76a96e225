/*
 * Finds what an edit changed by comparing the stored forms of both plans, so the comparison
 * follows toFirestore and not the plans' id-based equality.
 */
#include "app/models/membership_plan_edit.h"

#include <array>
#include <string_view>

namespace merovin {

firestore::Map editedPlanFields(const MembershipPlan& opened, const MembershipPlan& edited)
{
    static constexpr std::array<std::string_view, 4> kKept{"isActive", "created", "userId", "templateId"};
    const firestore::Map before = opened.toFirestore();
    const firestore::Map after = edited.toFirestore();
    firestore::Map fields;
    for (const auto& [key, value] : after) {
        bool kept = false;
        for (std::string_view name : kKept) {
            kept = kept || key == name;
        }
        const firestore::Value* was = before.find(key);
        // A key that the opened plan did not write counts as changed, which is how newly added
        // localized names get in.
        if (!kept && (!was || !(*was == value))) {
            fields.set(key, value);
        }
    }
    return fields;
}

} // namespace merovin
