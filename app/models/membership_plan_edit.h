#pragma once

#include "app/models/membership_plan.h"

namespace merovin {

// The stored fields an edit changed: each field of `edited` whose stored value differs from `opened`'s (a
// field the edit removed is written as null when the document always holds it, left as stored when it is
// only written while present). Never isActive, created, userId or templateId: an edit leaves the plan's
// owner, age and archive state to the store.
firestore::Map editedPlanFields(const MembershipPlan& opened, const MembershipPlan& edited);

} // namespace merovin
